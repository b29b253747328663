#include "gtp/gtp_line.h"

#include <cctype>
#include <climits>

#include "gtp/gtp_reply.h"

namespace korvi {

std::string gtp_clean_line(const std::string& raw) {
    // A comment runs from "#" to the end of the line.
    const std::string line = raw.substr(0, raw.find('#'));
    // Commands that take a file name ("tune" also covers nettune).
    const bool keep_case = line.find("loadsgf") != std::string::npos ||
                           line.find("bookgen") != std::string::npos ||
                           line.find("tune") != std::string::npos ||
                           line.find("genesplit") != std::string::npos;
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Every control byte but tab and line feed goes, NUL included.
        if (c <= 8 || (c >= 11 && c <= 31) || c == 127) continue;
        if (c == '\t') {
            out.push_back(' ');
        } else if (!keep_case && c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            out.push_back(ch);
        }
        const size_t n = out.size();
        if (n >= 2 && std::isspace(static_cast<unsigned char>(out[n - 1])) &&
            std::isspace(static_cast<unsigned char>(out[n - 2]))) {
            out.pop_back();
        }
    }
    // Blanks around the command do not change it.
    if (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    if (!out.empty() && std::isspace(static_cast<unsigned char>(out.front()))) out.erase(0, 1);
    return out;
}

GtpCommandText gtp_split_id(const std::string& cleaned) {
    GtpCommandText cmd{kNoCommandId, true, cleaned};
    if (cleaned.empty() || !std::isdigit(static_cast<unsigned char>(cleaned[0]))) return cmd;
    size_t pos = 0;
    long long id = 0;
    while (pos < cleaned.size() && std::isdigit(static_cast<unsigned char>(cleaned[pos]))) {
        id = id * 10 + (cleaned[pos] - '0');
        if (id > INT_MAX) {
            cmd.id_valid = false;
            id = INT_MAX;
        }
        ++pos;
    }
    cmd.id = static_cast<int>(id);
    if (pos < cleaned.size()) ++pos;  // the separator
    cmd.text = cleaned.substr(pos);
    return cmd;
}

}  // namespace korvi
