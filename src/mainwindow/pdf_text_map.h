#pragma once
#include <functional>
#include <vector>

#include <QByteArray>
#include <QRawFont>
#include <QString>

class QTextDocument;

namespace qorvel {

// A CJK font may draw two code points with one glyph: a radical of the Kangxi
// Radicals block (U+2F00–U+2FDF) or of the CJK Radicals Supplement
// (U+2E80–U+2EFF) and the ideograph it stands for (⽇ and 日), or two forms of
// one ideograph (戶 and 户). Qt's PDF writer names each glyph by the lowest
// code point the font maps to it, so the text copied or extracted from the PDF
// reads ⽇ where 日 was printed.

// The code point a PDF should name for a glyph that Qt named `named`.
using PdfTextChoice = std::function<char32_t(char32_t named)>;

// Rewrites the ToUnicode maps of a PDF written by Qt with `choose`. The
// streams change length, so the cross-reference table is rewritten with them.
// True when the PDF was read and is as it should be (changed or not); false,
// with the bytes untouched, when its layout is not the one expected.
bool MapPdfText(QByteArray& pdf, const PdfTextChoice& choose);

// The choice for a PDF of `shown` (the text printed) drawn with `fonts`: a code
// point that was shown stays; another becomes the first shown character that
// one of the fonts draws with the same glyph, else the ideograph of a radical;
// anything else stays.
PdfTextChoice ShownTextChoice(const QString& shown, const std::vector<QRawFont>& fonts);

// The fonts a document is drawn with (each format's font, for Chinese text),
// with the program's CJK faces.
std::vector<QRawFont> DocumentFonts(const QTextDocument& document);

// MapPdfText with the choice of the document's text and fonts.
bool MapPdfTextToDocument(QByteArray& pdf, const QTextDocument& document);
// The same for a PDF file, read and replaced in place; false when it could not
// be read, written or understood.
bool MapPdfTextToDocumentInFile(const QString& path, const QTextDocument& document);

// The ideograph a radical of the two blocks stands for; 0 for any other code point.
char32_t IdeographOfRadical(char32_t radical);

}  // namespace qorvel
