/*
 * Finds a key's virtual-key code from its symbol or its place, and lists pairs of name and code
 * for the page. Both lookups give nullopt for a key they do not cover. Nothing is kept between
 * calls: the lists are built afresh from the header's tables and byLetter.
 */
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace zeltor::keys {

std::optional<std::int16_t> byLetter(char32_t symbol) {
    // Lower case moves down by 32, so 's' (0x73) becomes 'S' (0x53), which is also its code.
    if (symbol >= U'a' && symbol <= U'z') symbol -= U'a' - U'A';
    if ((symbol >= U'A' && symbol <= U'Z') || (symbol >= U'0' && symbol <= U'9'))
        return static_cast<std::int16_t>(symbol);
    return std::nullopt;
}

std::optional<std::int16_t> byScanCode(std::uint32_t scanCode) {
    // The lower bound is tested first, so the unsigned subtraction cannot wrap: 39 in the row from
    // 38 is index 1, S.
    for (const KeyRow& row : kKeyRows)
        if (scanCode >= row.firstScanCode && scanCode < row.firstScanCode + row.codes.size())
            return static_cast<std::int16_t>(row.codes[scanCode - row.firstScanCode]);
    return std::nullopt;
}

std::vector<std::pair<std::string, std::int16_t>> pagePlaces() {
    std::vector<std::pair<std::string, std::int16_t>> places;
    for (const KeyRow& row : kKeyRows)
        for (const char symbol : row.codes) {
            const bool digit = symbol >= '0' && symbol <= '9';
            places.emplace_back((digit ? "Digit" : "Key") + std::string(1, symbol),
                                static_cast<std::int16_t>(symbol));
        }
    for (int digit = 0; digit <= 9; ++digit)
        places.emplace_back("Numpad" + std::to_string(digit),
                            static_cast<std::int16_t>(kNumpad0 + digit));
    for (int key = 0; key < kFunctionKeys; ++key)
        places.emplace_back("F" + std::to_string(key + 1), static_cast<std::int16_t>(kF1 + key));
    for (const NamedKey& named : kNamedKeys) {
        const std::string_view names(named.page);
        for (std::size_t at = 0; at < names.size();) {
            // After the last name find gives npos, which min cuts to the length; the next start
            // then lies past the end and stops the loop.
            const std::size_t blank = std::min(names.find(' ', at), names.size());
            places.emplace_back(std::string(names.substr(at, blank - at)), named.code);
            at = blank + 1;
        }
    }
    return places;
}

std::vector<std::pair<std::string, std::int16_t>> pageLetters() {
    std::vector<std::pair<std::string, std::int16_t>> letters;
    for (char symbol = '!'; symbol <= '~'; ++symbol)
        if (const auto code = byLetter(static_cast<char32_t>(symbol)))
            letters.emplace_back(std::string(1, symbol), *code);
    return letters;
}

} // namespace zeltor::keys
