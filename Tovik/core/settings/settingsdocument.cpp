/*
 * Turns the settings record into JSON bytes and back. Reading goes from the outside in: the
 * document must parse, then be an object, and then its values are taken key by key, with the
 * helpers throwing BadDocument at the first fault and read() turning that into a reason and no
 * result. Only types and the number of steps are checked here; numbers out of range pass through
 * for normalizeSettings() to repair.
 */
#include "core/settings/settingsdocument.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using json = nlohmann::json;

// Reading stops at the first value of the wrong type; the exception never leaves this file.
struct BadDocument {
    QString why; // for the settings panel's status line
};

// A key as the file spells it, quoted for the panel.
QString quoted(const char *key)
{
    return QCoreApplication::translate("SettingsDocument", "\u201c%1\u201d", "a key of the settings file, quoted")
        .arg(QString::fromLatin1(key));
}

// `where` names the value in the panel's words: a quoted key, or "step 3: “seconds”".
qint64 readInteger(const json &value, const QString &where)
{
    // Unsigned values are tested first because the library counts them as integers too. Without
    // the limit check, 9223372036854775808 would turn negative when converted to the signed type.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw BadDocument{QCoreApplication::translate("SettingsDocument", "%1 is too large",
                                                          "%1 names a value of the settings file")
                                  .arg(where)};
        return static_cast<qint64>(u);
    }
    // Parsed negative numbers arrive here, as the parser stores the others as unsigned. A number
    // written as 6.0 is held as floating point and is refused, although its value is whole.
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // strings, fractions, booleans, objects, arrays
    throw BadDocument{QCoreApplication::translate("SettingsDocument", "%1 is not a whole number",
                                                  "%1 names a value of the settings file")
                          .arg(where)};
}

qint64 readOptionalInteger(const json &object, const char *key, qint64 fallback)
{
    // A lookup by find() is needed because the object is const, where operator[] must not be used
    // on a missing key.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return readInteger(*it, quoted(key));
}

// A value of step `number` (counted from 1, as the panel's rows are).
QString stepValue(qsizetype number, const char *key)
{
    return QCoreApplication::translate("SettingsDocument", "step %1: %2", "%1 is a step's number, %2 a quoted key")
        .arg(number)
        .arg(quoted(key));
}

Step readStep(const json &value, qsizetype number)
{
    if (!value.is_object())
        throw BadDocument{
            QCoreApplication::translate("SettingsDocument", "step %1 is not an object", "%1 is a step's number")
                .arg(number)};
    // Unlike the top-level keys, both of these are required. A null value counts as present here
    // and is refused by the type checks that follow.
    for (const char *key : {"move", "seconds"}) {
        if (!value.contains(key))
            throw BadDocument{QCoreApplication::translate("SettingsDocument", "step %1 has no %2",
                                                          "%1 is a step's number, %2 a quoted key")
                                  .arg(number)
                                  .arg(quoted(key))};
    }
    const json &move = value.at("move");
    if (!move.is_string())
        throw BadDocument{QCoreApplication::translate("SettingsDocument", "%1 is not text",
                                                      "%1 names a value of the settings file")
                              .arg(stepValue(number, "move"))};
    Step step;
    // An unknown move name does not fail the document: the step becomes idle and keeps its
    // seconds, and the next write stores "idle" in place of the unknown name.
    step.move = Moves::fromRawValue(QString::fromStdString(move.get<std::string>())).value_or(Move::Idle);
    step.seconds = readInteger(value.at("seconds"), stepValue(number, "seconds"));
    return step;
}

} // namespace

namespace SettingsDocument {

std::optional<Settings> read(const QByteArray &bytes, QString *whyNot)
{
    // Gives every failure the same exit: the reason is stored if the caller asked for it, and the
    // result is empty.
    const auto fail = [whyNot](const QString &why) -> std::optional<Settings> {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text yields a discarded value, which is tested next,
    // instead of a parse error being thrown past the try block below.
    const json doc = json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return fail(QCoreApplication::translate("SettingsDocument", "it is not JSON"));
    if (!doc.is_object())
        return fail(QCoreApplication::translate("SettingsDocument", "it does not hold a JSON object"));
    try {
        // The record starts out with the defaults, so a missing or null "steps" leaves the default
        // sequence in place.
        Settings s;
        const Settings defaults;
        s.sitAfter = readOptionalInteger(doc, "sitAfter", defaults.sitAfter);
        s.sleepAfter = readOptionalInteger(doc, "sleepAfter", defaults.sleepAfter);
        s.petSize = readOptionalInteger(doc, "petSize", defaults.petSize);
        s.idleFrameInterval = readOptionalInteger(doc, "idleFrameInterval", defaults.idleFrameInterval);
        const auto steps = doc.find("steps");
        if (steps != doc.end() && !steps->is_null()) {
            if (!steps->is_array())
                return fail(QCoreApplication::translate("SettingsDocument", "%1 is not a list", "%1 is a quoted key")
                                .arg(quoted("steps")));
            // The length is checked before any step is converted, so an overlong list costs no
            // further work.
            if (steps->size() > static_cast<std::size_t>(SettingsDocument::kMaxSteps))
                return fail(QCoreApplication::translate("SettingsDocument", "it has more than %n steps", nullptr,
                                                        int(kMaxSteps)));
            // The default steps must go first, or the file's steps would be added after them. An
            // empty list in the file is accepted and gives an empty sequence.
            s.steps.clear();
            // The list's size plus one is the number of the step being read: after two steps, a
            // fault in the next is reported as step 3.
            for (const json &step : *steps)
                s.steps.append(readStep(step, s.steps.size() + 1));
        }
        return s;
    } catch (const BadDocument &bad) {
        return fail(bad.why);
    }
}

QByteArray write(const Settings &s)
{
    // The ordered variant keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json doc;
    doc["sitAfter"] = s.sitAfter;
    doc["sleepAfter"] = s.sleepAfter;
    doc["petSize"] = s.petSize;
    doc["idleFrameInterval"] = s.idleFrameInterval;
    auto steps = nlohmann::ordered_json::array();
    for (const Step &step : s.steps) {
        nlohmann::ordered_json item;
        item["move"] = Moves::rawValue(step.move).toStdString();
        item["seconds"] = step.seconds;
        steps.push_back(std::move(item));
    }
    doc["steps"] = std::move(steps);
    const std::string text = doc.dump();
    // The bytes are copied, so the result does not depend on the local string.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace SettingsDocument
