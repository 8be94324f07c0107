/*
 * Turns a set line into an Assign whose write can run later on a form. The name is split into
 * base, slot and property, the catalog tables supply the matching member pointer, and the value is
 * converted to that member's type, all before a write exists. A bad name or value therefore throws
 * while the line is read and leaves the form untouched. The writes capture member pointers, slots
 * and values by copy, not views of the line, so they do not depend on how long the line lives.
 */
#include "script/Assignment.h"

#include "script/FormCatalog.h"
#include "script/Quoted.h"
#include "script/ScriptError.h"
#include "script/ValueText.h"

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zeltor::script {

namespace {

using Write = std::function<void(frmZeltor&)>;

// NAME split into its parts: imgEnemy(2).Left is base imgEnemy, slot 2, property Left.
struct Target {
    std::string_view name;
    std::string_view base;
    std::optional<std::int16_t> slot;
    std::optional<std::string_view> property;
};

// Cuts at the first dot, then looks for an index in the base alone. In imgEnemy(2).Left the base
// is first imgEnemy(2), 11 characters with the bracket at 8, so the index text is the 1 character
// at 9 and the base shrinks to imgEnemy.
Target readTarget(std::string_view name) {
    Target target{name, name, std::nullopt, std::nullopt};
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        target.base = name.substr(0, dot);
        target.property = name.substr(dot + 1);
    }
    const std::size_t open = target.base.find('(');
    // A base that lacks the closing bracket keeps its '(', matches no catalog name and so ends as
    // an unknown name.
    if (open != std::string_view::npos && target.base.ends_with(')')) {
        target.slot = readSlot(target.base.substr(open + 1, target.base.size() - open - 2));
        target.base = target.base.substr(0, open);
    }
    return target;
}

[[noreturn]] void unknownName(const Target& target) {
    throw ScriptError("unknown name " + quoted(target.name));
}

std::int16_t needSlot(const Target& target) {
    if (!target.slot)
        throw ScriptError(std::string(target.base) +
                          " needs an index 0 to 4: " + std::string(target.base) + "(0)");
    return *target.slot;
}

// The one word after NAME.
std::string_view valueWord(const ScriptLine& line, std::string_view usage) {
    if (line.words().size() != 3) throw wrongWords(usage);
    return line.words()[2];
}

// A variable's value: true or false for a flag, else a 16-bit integer.
template <typename T> T readValue(std::string_view word, std::string_view name) {
    if constexpr (std::is_same_v<T, bool>)
        return readFlag(word);
    else
        return readInt16(word, name);
}

// Takes the plain variables. The overload for EnemySlots members is more specialized and wins for
// those, so an index that arrives here makes the name unknown, as in Score(1).
template <typename T>
Write variableAssignment(T FormVariables::*member, const Target& target, std::string_view word) {
    if (target.slot) unknownName(target);
    const T value = readValue<T>(word, target.name);
    return {[member, value](frmZeltor& form) { form.variables().*member = value; }};
}

// An element of one of the enemy arrays, EnemyDX(i), EnemyDY(i) or EnemyFlag(i).
template <typename T>
Write variableAssignment(EnemySlots<T> FormVariables::*member, const Target& target,
                         std::string_view word) {
    const std::int16_t slot = needSlot(target);
    const T value = readValue<T>(word, target.name);
    return {[member, slot, value](frmZeltor& form) { (form.variables().*member)(slot) = value; }};
}

template <typename ImageOf>
Write imageAssignment(const Target& target, ImageOf image, const ScriptLine& line,
                      std::string_view usage) {
    // The property is matched before the value is read, so imgShip.Width without a value is
    // reported as an unknown name, not as a wrong number of words.
    if (target.property == "Left" || target.property == "Top") {
        const float value = readSingle(valueWord(line, usage));
        float Image::*axis = target.property == "Left" ? &Image::Left : &Image::Top;
        return {[image, axis, value](frmZeltor& form) { image(form).*axis = value; }};
    }
    if (target.property == "Visible") {
        const bool value = readFlag(valueWord(line, usage));
        return {[image, value](frmZeltor& form) { image(form).Visible = value; }};
    }
    unknownName(target);
}

Write controlAssignment(const Target& target, const ScriptLine& line, std::string_view usage) {
    if (target.base == kEnemyImages) {
        const std::int16_t slot = needSlot(target);
        return imageAssignment(
            target, [slot](frmZeltor& form) -> Image& { return form.imgEnemy(slot); }, line, usage);
    }
    // The enemy images were the only controls here that take an index, so one on any other
    // control, as in imgShip(0).Left, is refused.
    if (target.slot) unknownName(target);
    if (const NamedImage* named = findNamed(kImages, target.base)) {
        const auto image = named->image;
        return imageAssignment(
            target, [image](frmZeltor& form) -> Image& { return form.*image; }, line, usage);
    }
    if (target.base == kGameoverLabel && target.property == "Visible") {
        const bool value = readFlag(valueWord(line, usage));
        return {[value](frmZeltor& form) { form.lblGameover.Visible = value; }};
    }
    if (const NamedTextBox* named = findNamed(kTextBoxes, target.base);
        named && target.property == "Text") {
        if (line.words().size() < 2) throw wrongWords(usage);
        // Two words are enough for a Text, unlike the other values, because it takes the whole
        // rest of the line and not a single word.
        const std::string text(line.restAfter(2));
        if (!isUtf8(text)) throw ScriptError("the text is not valid UTF-8");
        const auto box = named->box;
        return {[box, text](frmZeltor& form) { (form.*box).Text = text; }};
    }
    if (const NamedTimer* named = findNamed(kTimers, target.base)) {
        const auto timer = named->timer;
        if (target.property == "Enabled") {
            const bool value = readFlag(valueWord(line, usage));
            return {[timer, value](frmZeltor& form) { (form.*timer).Enabled = value; }};
        }
        if (target.property == "Interval") {
            const std::uint16_t value = readInterval(valueWord(line, usage));
            return {[timer, value](frmZeltor& form) { (form.*timer).Interval = value; }};
        }
    }
    // Known controls end here too when the property is not one handled for them, such as
    // tmrMoveEnemy.Left.
    unknownName(target);
}

Write resolve(const Target& target, const ScriptLine& line, std::string_view usage) {
    // A dot alone decides which tables are searched: dotted names only among the controls, others
    // only among the variables. Score.Text and a bare imgShip are therefore both unknown.
    if (target.property) return controlAssignment(target, line, usage);
    if (const NamedVariable* variable = findNamed(kFormVariables, target.base)) {
        const std::string_view word = valueWord(line, usage);
        // The member type held in the variant picks the overload, and through it how the word is
        // read and whether an index is required.
        return std::visit([&](auto member) { return variableAssignment(member, target, word); },
                          variable->member);
    }
    unknownName(target);
}

} // namespace

Assign readAssignment(const ScriptLine& line, std::string_view usage) {
    if (line.words().size() < 2) throw wrongWords(usage);
    Write write = resolve(readTarget(line.words()[1]), line, usage);
    // As written: one word, or a Text's whole rest of the line.
    return {std::move(write), std::string(line.words()[1]), std::string(line.restAfter(2))};
}

} // namespace zeltor::script
