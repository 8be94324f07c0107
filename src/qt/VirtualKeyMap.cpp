#include "qt/VirtualKeyMap.h"

#include "platform/VirtualKeys.h"

#include <QHash>
#include <QKeySequence>
#include <QString>

namespace zeltor {

namespace {

// The named keys by Qt's key, read once from the key table's desktop names.
const QHash<int, std::int16_t>& namedKeys() {
    static const QHash<int, std::int16_t> named = [] {
        QHash<int, std::int16_t> table;
        for (const keys::NamedKey& key : keys::kNamedKeys)
            for (const QString& name : QString::fromLatin1(key.desktop).split(QLatin1Char(' '))) {
                const QKeySequence sequence =
                    QKeySequence::fromString(name, QKeySequence::PortableText);
                Q_ASSERT(sequence.count() == 1);
                table.insert(sequence[0].key(), key.code);
            }
        return table;
    }();
    return named;
}

} // namespace

std::optional<std::int16_t> VirtualKeyMap::virtualKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                                      std::uint32_t nativeScanCode) {
    // Qt names a letter or digit key by its upper-case code, whatever Shift or Caps Lock do to
    // the text.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 && (modifiers & Qt::KeypadModifier))
        return static_cast<std::int16_t>(keys::kNumpad0 + (qtKey - Qt::Key_0));
    if (qtKey < 0x80)
        if (const auto letter = keys::byLetter(static_cast<char32_t>(qtKey))) return letter;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + keys::kFunctionKeys)
        return static_cast<std::int16_t>(keys::kF1 + (qtKey - Qt::Key_F1));
    if (const auto named = namedKeys().find(qtKey); named != namedKeys().end()) return *named;
    if (modifiers & Qt::KeypadModifier) return std::nullopt;
    return keys::byScanCode(nativeScanCode);
}

} // namespace zeltor
