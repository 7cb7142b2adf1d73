#pragma once
#include <memory>
#include <string>

#include <QImage>

class QPagedPaintDevice;
class QTextDocument;
class QTextEdit;

namespace qorvel {

// A4 portrait in millimetres, the page margins of every printed text.
inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;
inline constexpr double kPrintMarginMm = 10.0;

// Lays `document` out on A4 pages with 10 mm margins (the document's own
// margin 0), in pixels at 96 dpi, so that its page count is the printed one.
// `device` measures the text and must outlive the document's layout.
void PaginateForA4(QTextDocument& document, QImage& device);

// Narrows a document laid out by PaginateForA4 to its widest line, so that
// PrintA4Document puts it in the middle of the page as one block; the lines,
// their breaks and the pages stay as they were.
void CentreBlockForA4(QTextDocument& document);

// Prints a document laid out by PaginateForA4 on `printer` (A4, 10 mm
// margins set here), once, the pages of the printer's range (all when it has
// none, or every page with `allPages`); copies are the device's matter. A
// document narrower than the page stands in its middle. A printer writing a
// PDF file gets the file's text mapped back to what was printed
// (MapPdfTextToDocument). False when the device could not be opened or
// refused a page.
bool PrintA4Document(QTextDocument& document, QPagedPaintDevice& printer, bool allPages = false);

// The report form of the print window, never shown: a hidden rich edit that
// reads the text to print from an RTF file, and the report laid out from it
// (A4 portrait, 10 mm margins, "宋体" of 16 pixels, the text centred on the
// page as one block).
class TFrmQuickRep {
public:
    TFrmQuickRep();
    ~TFrmQuickRep();
    TFrmQuickRep(const TFrmQuickRep&) = delete;
    TFrmQuickRep& operator=(const TFrmQuickRep&) = delete;

    // Reads the RTF file into Redt and lays the report out; false, with a
    // message in error, when the file cannot be read or is no RTF.
    bool LoadFile(const std::string& path, std::string* error);
    int PageCount() const;
    // The report on the printer's range and copies (every page with allPages).
    bool Print(QPagedPaintDevice& printer, bool allPages = false);

    std::unique_ptr<QTextEdit> Redt;     // the text as read
    std::unique_ptr<QTextDocument> Rep;  // its pages

private:
    QImage device_;
};

}  // namespace qorvel
