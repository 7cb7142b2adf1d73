#pragma once

namespace qorvel {

// What the engine knows of drawing. The drawing library implements these and
// the program installs them at start; the engine itself never sees Qt.

class MImagePlus;  // drawing facade of the pictures (owned by the engine)

// The picture the engine draws its distribution diagrams on (owned by the
// main window); the drawing library derives its image-backed canvas from it.
class DiagramCanvas {
public:
    virtual ~DiagramCanvas() = default;
};

// The drawing facade is made by the drawing library; the engine creates and
// frees its own through these hooks. Without hooks (or when create returns
// null) the engine's pointer stays null.
struct ImagePlusHooks {
    MImagePlus* (*create)() = nullptr;
    void (*destroy)(MImagePlus*) = nullptr;
};
void SetImagePlusHooks(ImagePlusHooks hooks);

}  // namespace qorvel
