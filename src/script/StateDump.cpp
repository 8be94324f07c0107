/*
 * Writes the game state as one JSON object by walking the form catalog's tables, whose entries
 * pair a key with a pointer to member that is applied to the form. A key goes out just before its
 * value, and each begin call needs its matching end. The order of keys is that of the calls and
 * tables, so reordering either changes the dump's text.
 */
#include "script/StateDump.h"

#include "script/FormCatalog.h"
#include "script/JsonWriter.h"

#include <type_traits>

namespace zeltor::script {

namespace {

// Slots are told apart by their index alone, so hidden or unused ones are written as well.
template <typename T> void writeSlots(JsonWriter& json, const EnemySlots<T>& slots) {
    json.beginArray();
    for (const T& value : slots) {
        if constexpr (std::is_same_v<T, bool>)
            json.boolean(value);
        else
            json.number(value);
    }
    json.endArray();
}

void writeVariable(JsonWriter& json, const FormVariables& variables, const NamedVariable& named) {
    json.key(named.name);
    // The catalog's variant holds pointers to members of different types; the visit instantiates
    // the lambda once per type, and the branch that fits is chosen at compile time.
    std::visit(
        [&](auto member) {
            const auto& value = variables.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>)
                json.boolean(value);
            else if constexpr (std::is_same_v<Value, std::int16_t>)
                json.number(value);
            else
                writeSlots(json, value);
        },
        named.member);
}

void writeImage(JsonWriter& json, const Image& image) {
    json.beginObject();
    json.key("Left");
    json.number(image.Left);
    json.key("Top");
    json.number(image.Top);
    json.key("Visible");
    json.boolean(image.Visible);
    json.endObject();
}

} // namespace

std::string dumpState(const frmZeltor& form, const TimerService& timers,
                      const RandomSource& random) {
    JsonWriter json;
    json.beginObject();
    json.key("time");
    // Dividing by a double keeps the part below a millisecond: 15625 microseconds come out as
    // 15.625.
    json.number(static_cast<double>(timers.now()) / 1000.0);
    json.key("draws");
    json.number(random.served());

    for (const NamedVariable& named : kFormVariables)
        writeVariable(json, form.variables(), named);

    for (const NamedImage& named : kImages) {
        json.key(named.name);
        writeImage(json, form.*named.image);
    }
    json.key(kEnemyImages);
    json.beginArray();
    for (const Image& enemy : form.imgEnemy)
        writeImage(json, enemy);
    json.endArray();

    json.key(kGameoverLabel);
    json.beginObject();
    json.key("Visible");
    json.boolean(form.lblGameover.Visible);
    json.endObject();

    for (const NamedTextBox& named : kTextBoxes) {
        json.key(named.name);
        json.beginObject();
        json.key("Text");
        json.string((form.*named.box).Text);
        json.endObject();
    }

    for (const NamedTimer& named : kTimers) {
        const Timer& timer = form.*named.timer;
        json.key(named.name);
        json.beginObject();
        json.key("Enabled");
        json.boolean(timer.Enabled);
        json.key("Interval");
        // Written as an unsigned 16-bit number, the same range that readInterval accepts up to
        // 65535.
        json.number(static_cast<std::uint16_t>(timer.Interval));
        json.endObject();
    }

    json.endObject();
    return json.text();
}

} // namespace zeltor::script
