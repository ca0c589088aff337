#include "mutation.h"

#include <algorithm>
#include <array>

namespace vd::fuzz_replay {

namespace {

// What the readers cut and trim at, and what a user's file holds that a seed may lack: blanks of every
// kind (a no-break space in Windows-1252 and in UTF-8, a narrow no-break space, a thin space), TABs,
// line ends, the NUL that cuts a target's input into files, letters in both sets (é, Š, œ, Ÿ, ž and
// their capitals or small forms), numbers at the edges of what the readers take.
constexpr std::array<std::string_view, 38> tokens = {
    " ",        "\t",           "\xA0",         "\xC2\xA0",     "\xE2\x80\xAF", "\xE2\x80\x89", "\r\n",
    "\n",       "\r",           std::string_view("\0", 1),      "\xC3\xA9",     "\xC5\xA0",     "\xC5\xA1",
    "\xC5\x93", "\xC5\x92",     "\xC5\xB8",     "\xC5\xBE",     "\xE9",         "\xC9",         "\x8A",
    "\x9A",     "\x9C",         "\x8C",         "\x9F",         "\x9E",         "0",            "-1",
    "100001",   "2147483648",   "_",            "/",            ":",            "-",            "<",
    ">",        "=",            "..",           "\xEF\xBB\xBF"};

// Letters swapped in for a byte, so that a word keeps its shape with another case or set.
constexpr std::string_view letters = "aAeEoOsSzZyY\x8A\x9A\x8E\x9E\x8C\x9C\x9F\xFF\xC9\xE9\xD0\xF0";

constexpr std::size_t largest_input = 1 << 16;

bool cuts_piece(char c) { return c == '\0' || c == '\r' || c == '\n' || c == '\t' || c == ' '; }

}  // namespace

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

Mutator::Mutator(std::vector<std::string> seeds, std::uint64_t seed) : seeds_(std::move(seeds)), rng_(seed) {
    if (seeds_.empty()) seeds_.emplace_back();
    for (const std::string& s : seeds_) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || cuts_piece(s[i])) {
                if (i > start) pieces_.push_back(s.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    if (pieces_.empty()) pieces_.emplace_back("x");
}

const std::string& Mutator::next() {
    input_ = seeds_[rng_.below(seeds_.size())];
    const std::size_t rounds = 1 + rng_.below(4);
    for (std::size_t r = 0; r < rounds; ++r) mutate_once(input_);
    if (input_.size() > largest_input) input_.resize(largest_input);
    return input_;
}

void Mutator::mutate_once(std::string& s) {
    const std::size_t at = rng_.below(s.size() + 1);
    const std::string_view token = tokens[rng_.below(tokens.size())];
    const std::string& piece = pieces_[rng_.below(pieces_.size())];
    const std::size_t span = std::min(s.size() - at, 1 + rng_.below(rng_.below(4) == 0 ? 64 : 8));
    switch (rng_.below(10)) {
    case 0:  // a bit flipped
        if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << rng_.below(8)));
        break;
    case 1:  // a byte of any value
        if (at < s.size()) s[at] = static_cast<char>(rng_.below(256));
        break;
    case 2:  // a letter in place of a byte
        if (at < s.size()) s[at] = letters[rng_.below(letters.size())];
        break;
    case 3:  // a blank, a line end, a letter or a number put in anywhere
        s.insert(at, token);
        break;
    case 4: {  // a blank or another token at an end of a line or of a piece, where readers trim
        std::size_t end = s.find_first_of(std::string_view("\r\n\t\0", 4), at);
        if (end == std::string::npos) end = s.size();
        const bool before = rng_.below(2) == 0;
        std::size_t start = at;
        while (start > 0 && !cuts_piece(s[start - 1])) --start;
        s.insert(before ? start : end, token);
        break;
    }
    case 5:  // bytes taken out
        s.erase(at, span);
        break;
    case 6:  // bytes repeated
        s.insert(at, s.substr(at, span));
        break;
    case 7:  // a piece of a seed put in
        s.insert(at, piece);
        break;
    case 8:  // a piece of a seed in place of bytes
        s.replace(at, span, piece);
        break;
    default: {  // the head of this input joined to the tail of a seed
        const std::string& other = seeds_[rng_.below(seeds_.size())];
        s.resize(at);
        s.append(other, rng_.below(other.size() + 1));
        break;
    }
    }
}

std::size_t escape_bytes(const char* bytes, std::size_t size, char* out) {
    constexpr char hex[] = "0123456789abcdef";
    std::size_t n = 0;
    bool escaped = false;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A hex digit after an escape would lengthen it: it is escaped too.
        const bool hex_digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        escaped = !(c >= 0x20 && c < 0x7F && c != '\\' && c != '"' && !(escaped && hex_digit));
        if (!escaped) {
            out[n++] = static_cast<char>(c);
        } else {
            out[n++] = '\\';
            out[n++] = 'x';
            out[n++] = hex[c >> 4];
            out[n++] = hex[c & 15];
        }
    }
    out[n] = '\0';
    return n;
}

}  // namespace vd::fuzz_replay
