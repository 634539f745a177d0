/*
 * Converts settings to and from JSON. Reading goes key by key through small typed readers that
 * throw on a wrong type, and read() turns that into an empty result, so callers get a whole
 * Settings or none. Ranges are not checked here: numbers come back as written, and
 * normalizeSettings does the repairs.
 */
#include "settingsdocument.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

using json = nlohmann::json;

// Reading stops at the first value of the wrong type; the exception never leaves this file.
struct BadDocument {};

qint64 readInteger(const json &value)
{
    // Must come before the signed test, which also accepts unsigned values: a number above the
    // qint64 maximum would otherwise wrap to a negative one instead of failing.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            throw BadDocument{};
        return static_cast<qint64>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    throw BadDocument{}; // strings, fractions, booleans, objects, arrays
}

qint64 readOptionalInteger(const json &object, const char *key, qint64 fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return readInteger(*it);
}

Move readMove(const json &value)
{
    if (!value.is_string())
        throw BadDocument{};
    const QString text = QString::fromStdString(value.get<std::string>());
    // A string that names no known move becomes Idle and the step keeps its seconds; only a value
    // that is not a string fails the document.
    return Moves::fromRawValue(text).value_or(Move::Idle);
}

Step readStep(const json &value)
{
    if (!value.is_object())
        throw BadDocument{};
    const auto move = value.find("move");
    const auto seconds = value.find("seconds");
    // Unlike the top-level keys, both keys of a step are required; a null one is found here but
    // then fails in its reader.
    if (move == value.end() || seconds == value.end())
        throw BadDocument{};
    Step step;
    step.move = readMove(*move);
    step.seconds = readInteger(*seconds);
    return step;
}

} // namespace

namespace SettingsDocument {

std::optional<Settings> read(const QByteArray &bytes)
{
    const json doc = json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object())
        return std::nullopt; // also covers text that is not JSON at all
    try {
        Settings s;
        const Settings defaults;
        s.sitAfter = readOptionalInteger(doc, "sitAfter", defaults.sitAfter);
        s.sleepAfter = readOptionalInteger(doc, "sleepAfter", defaults.sleepAfter);
        s.petSize = readOptionalInteger(doc, "petSize", defaults.petSize);
        s.idleFrameInterval = readOptionalInteger(doc, "idleFrameInterval", defaults.idleFrameInterval);
        const auto steps = doc.find("steps");
        if (steps != doc.end() && !steps->is_null()) {
            if (!steps->is_array() || steps->size() > static_cast<std::size_t>(SettingsDocument::kMaxSteps))
                return std::nullopt;
            // A new Settings already holds the four default steps, which would otherwise precede
            // the file's. An empty array therefore gives an empty list, not the defaults.
            s.steps.clear();
            for (const json &step : *steps)
                s.steps.append(readStep(step));
        }
        return s;
    } catch (const BadDocument &) {
        return std::nullopt;
    }
}

QByteArray write(const Settings &s)
{
    // The ordered type keeps keys as inserted; plain json would sort them by name.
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
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace SettingsDocument
