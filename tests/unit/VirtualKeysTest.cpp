#include "platform/VirtualKeys.h"
#include "form/WindowDesign.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zeltor {
namespace {

std::optional<std::int16_t> find(const std::vector<std::pair<std::string, std::int16_t>>& table,
                                 const std::string& name) {
    std::optional<std::int16_t> found;
    for (const auto& [key, code] : table)
        if (key == name) found = code;
    return found;
}

// The page's places are the key table's: letters and digits by their US place, the number pad
// and function keys by their runs, the named keys by each of their places.
TEST(UnitVirtualKeys, PagePlacesGiveTheTablesCodes) {
    const auto places = keys::pagePlaces();
    const struct {
        const char* code;
        std::optional<std::int16_t> key;
    } cases[] = {
        {"KeyS", vbKeyS},
        {"KeyQ", 81},
        {"KeyM", 77},
        {"KeyA", 65},
        {"KeyL", 76},
        {"Digit1", 49},
        {"Digit0", 48},
        {"Numpad0", 0x60},
        {"Numpad9", 0x69},
        {"F1", 0x70},
        {"F24", 0x87},
        {"ArrowLeft", vbKeyLeft},
        {"ArrowUp", vbKeyUp},
        {"ArrowRight", vbKeyRight},
        {"ArrowDown", vbKeyDown},
        {"Space", vbKeySpace},
        {"Enter", 13},
        {"NumpadEnter", 13},
        {"ShiftLeft", 16},
        {"ShiftRight", 16},
        {"Tab", 9},
        {"Escape", 27},
        {"NumLock", 0x90},
        {"Semicolon", std::nullopt},
        {"F25", std::nullopt},
        {"Numpad10", std::nullopt},
        {"Key", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(find(places, c.code), c.key);
    }
    // No place is named twice, and all 36 letter and digit keys, 10 pad digits and 24
    // function keys are there.
    std::set<std::string> names;
    for (const auto& [name, code] : places)
        EXPECT_TRUE(names.insert(name).second) << name;
    std::size_t named = 0;
    for (const keys::NamedKey& key : keys::kNamedKeys)
        named += static_cast<std::size_t>(std::count(std::string_view(key.page).begin(),
                                                     std::string_view(key.page).end(), ' ')) +
                 1;
    EXPECT_EQ(places.size(), 36u + 10u + 24u + named);
}

// A symbol reads as a letter or digit exactly when it is a Latin one, in either case; on the
// desktop the same rule takes Qt's upper-case key codes.
TEST(UnitVirtualKeys, OnlyLatinLettersAndDigitsReadAsLetters) {
    std::map<std::string, std::int16_t> letters;
    for (const auto& [symbol, code] : keys::pageLetters())
        letters[symbol] = code;
    EXPECT_EQ(letters.size(), 26u * 2 + 10u);
    for (char32_t symbol = 0; symbol < 0x500; ++symbol) {
        const bool upper = symbol >= U'A' && symbol <= U'Z';
        const bool lower = symbol >= U'a' && symbol <= U'z';
        const bool digit = symbol >= U'0' && symbol <= U'9';
        const auto code = keys::byLetter(symbol);
        SCOPED_TRACE(static_cast<unsigned>(symbol));
        if (upper || digit)
            EXPECT_EQ(code, static_cast<std::int16_t>(symbol));
        else if (lower)
            EXPECT_EQ(code, static_cast<std::int16_t>(symbol - U'a' + U'A'));
        else
            EXPECT_EQ(code, std::nullopt);
        if (symbol < 0x80 && code) {
            EXPECT_EQ(letters.at(std::string(1, static_cast<char>(symbol))), *code);
        }
    }
}

// The desktop's place fallback: each XKB key code of the four rows, and nothing beside them.
TEST(UnitVirtualKeys, ScanCodesGoRowByRow) {
    std::map<std::uint32_t, std::int16_t> expected;
    const std::pair<std::uint32_t, const char*> rows[] = {
        {10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const auto& [first, codes] : rows)
        for (std::size_t i = 0; codes[i]; ++i)
            expected[first + static_cast<std::uint32_t>(i)] = static_cast<std::int16_t>(codes[i]);
    for (std::uint32_t scanCode = 0; scanCode < 256; ++scanCode) {
        SCOPED_TRACE(scanCode);
        const auto found = expected.find(scanCode);
        EXPECT_EQ(keys::byScanCode(scanCode),
                  found == expected.end() ? std::nullopt : std::optional(found->second));
    }
}

// The window design's tab order is the stored one: the controls that take the focus, by their
// tab indexes, are the play field, the three boxes and the two buttons; and each label names
// the box below it.
TEST(UnitWindowDesign, TabOrderAndBuddiesFollowTheTable) {
    std::map<int, std::string> stops;
    for (const design::Control* control : design::kWindowControls)
        if (design::takesFocus(control->kind)) stops[control->tabIndex] = control->name;
    std::vector<std::string> order;
    for (const auto& [index, name] : stops)
        order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"Picture1", "txtHiscore", "txtScore", "txtShipleft",
                                               "cmdStart", "cmdClose"}));
    for (const design::Control* control : design::kWindowControls) {
        SCOPED_TRACE(control->name);
        if (control->kind != design::Kind::Label) {
            EXPECT_EQ(control->buddy, nullptr);
            continue;
        }
        const design::Control* box = nullptr;
        for (const design::Control* other : design::kWindowControls)
            if (control->buddy && std::string_view(other->name) == control->buddy) box = other;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kind, design::Kind::TextBox);
        // The box lies below its label and covers the label's last pixel row.
        EXPECT_EQ(box->place.top, control->place.top + control->place.height - 15);
    }
}

} // namespace
} // namespace zeltor
