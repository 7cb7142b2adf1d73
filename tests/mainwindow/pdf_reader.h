#pragma once
// Reads a PDF back with poppler's command-line tools: its page count and its
// text, one string per page.
#include <cstdio>
#include <string>
#include <vector>

#include <QString>

namespace qorvel {

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// The text of the file as pdftotext gives it, unfolded.
inline std::string PdfRawText(const std::string& path) {
    return RunCommand("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null");
}

// The text of each page (pdftotext ends every page with a form feed); empty
// when the file is no PDF. Compatibility forms are folded so that a
// character is found whatever form it was written in.
inline std::vector<std::string> PdfPages(const std::string& path) {
    const std::string text = RunCommand("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::string page;
    for (char c : text) {
        if (c == '\f') {
            pages.push_back(QString::fromStdString(page).normalized(QString::NormalizationForm_KC).toStdString());
            page.clear();
        } else {
            page += c;
        }
    }
    return pages;
}

// Text folded as the pages are, with every blank and line end removed, to look for a line that the
// layout may have broken or spaced.
inline std::string Squeezed(const std::string& text) {
    std::string out;
    const std::string folded = QString::fromStdString(text).normalized(QString::NormalizationForm_KC).toStdString();
    for (char c : folded)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
    return out;
}

}  // namespace qorvel
