#pragma once
#include <string>

#include <QImage>

namespace qorvel {

// The system clipboard as the program's commands use it: plain text and
// pictures. Texts are UTF-8.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    // The clipboard's plain text, empty when it holds none.
    virtual std::string Text() const = 0;
    virtual bool HasText() const { return !Text().empty(); }
    virtual void SetImage(const QImage& image) = 0;
    // The clipboard's picture, a null image when it holds none.
    virtual QImage Image() const = 0;
};

// The desktop's clipboard through QGuiApplication::clipboard().
class QtClipboard final : public Clipboard {
public:
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void SetImage(const QImage& image) override;
    QImage Image() const override;
};

}  // namespace qorvel
