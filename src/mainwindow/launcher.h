#pragma once
#include <string>
#include <vector>

namespace qorvel {

// Hands files to the desktop: a document or folder opens with its default
// application, a program starts on its own (detached). Paths are UTF-8.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a document or a folder; false when nothing could open it.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Starts a program detached with the given arguments in `workingFolder`
    // (the program's own folder when empty); false when it could not start.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder = {}) = 0;
};

// The desktop's launcher: QDesktopServices::openUrl and QProcess::startDetached.
class QtLauncher final : public Launcher {
public:
    bool OpenDocument(const std::string& path) override;
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder = {}) override;
};

}  // namespace qorvel
