#include "records/remark_rtf.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace {

std::string toRtf(std::string_view text) {
    std::string gbk = qorvel::utf8ToGbk(text);
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                      "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 ";
    for (size_t i = 0; i < gbk.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c == '\r') continue;
        if (c == '\n') {
            out += "\\par\r\n";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\\par\r\n}\r\n";
}

std::string fromRtf(std::string_view rtf) {
    std::string gbk;
    int depth = 0, skipDepth = -1;
    size_t i = 0;
    auto skipping = [&] { return skipDepth >= 0 && depth >= skipDepth; };
    while (i < rtf.size()) {
        char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            if (!skipping() && i + 1 < rtf.size() && rtf[i] == '\\' && rtf[i + 1] == '*') skipDepth = depth;
        } else if (c == '}') {
            if (skipDepth == depth) skipDepth = -1;
            --depth;
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size()) break;
            char d = rtf[i];
            if (d == '\'' && i + 2 < rtf.size()) {
                if (!skipping()) gbk += static_cast<char>(std::stoi(std::string(rtf.substr(i + 1, 2)), nullptr, 16));
                i += 3;
            } else if (std::isalpha(static_cast<unsigned char>(d))) {
                size_t s = i;
                while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) ++i;
                std::string word(rtf.substr(s, i - s));
                while (i < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[i])) || rtf[i] == '-')) ++i;
                if (i < rtf.size() && rtf[i] == ' ') ++i;
                if (skipping()) continue;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info")
                    skipDepth = depth;
                else if (word == "par" || word == "line")
                    gbk += "\r\n";
                else if (word == "tab")
                    gbk += '\t';
            } else {
                if (!skipping() && (d == '\\' || d == '{' || d == '}')) gbk += d;
                ++i;
            }
        } else {
            if (!skipping() && c != '\r' && c != '\n') gbk += c;
            ++i;
        }
    }
    if (gbk.size() >= 2 && gbk.compare(gbk.size() - 2, 2, "\r\n") == 0) gbk.resize(gbk.size() - 2);
    return qorvel::gbkToUtf8(gbk);
}

}  // namespace

bool WriteRemarkFile(const std::string& path, std::string_view text) {
    return qorvel::writeFileAtomic(path, toRtf(text));
}

bool ReadRemarkText(const std::string& path, std::string& text) {
    std::string bytes;
    if (!qorvel::readFileBytes(path, bytes)) return false;
    text = fromRtf(bytes);
    return true;
}
