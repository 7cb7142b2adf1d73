#pragma once
#include <QByteArray>
#include <QString>

namespace qorvel {

// A CJK font draws a radical of the Kangxi Radicals block (U+2F00–U+2FDF) or
// of the CJK Radicals Supplement (U+2E80–U+2EFF) with the same glyph as the
// ideograph it stands for (⽇ and 日). Qt's PDF writer names each glyph by the
// lowest code point the font maps to it, so the text copied or extracted from
// the PDF reads ⽇ where 日 was printed.
//
// Rewrites the ToUnicode maps of a PDF written by Qt so that such a glyph reads
// as its ideograph, unless `shown` (the text that was printed) holds the
// radical itself. The streams change length, so the cross-reference table is
// rewritten with them. True when the PDF was read and is as it should be
// (changed or not); false, with the bytes untouched, when its layout is not
// the one expected.
bool MapRadicalsToIdeographs(QByteArray& pdf, const QString& shown);

// The ideograph a radical of the two blocks stands for; 0 for any other code point.
char32_t IdeographOfRadical(char32_t radical);

// The same for a PDF file, read and replaced in place; false when it could
// not be read, written or understood.
bool MapRadicalsToIdeographsInFile(const QString& path, const QString& shown);

}  // namespace qorvel
