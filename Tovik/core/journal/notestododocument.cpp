#include "core/journal/notestododocument.h"

#include "core/logcategories.h"

#include <QRegularExpression>

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// A missing key, a wrong type or a bad id: the whole document is rejected.
struct BadDocument {};

const json &member(const json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        throw BadDocument{};
    return *it;
}

QString readString(const json &object, const char *key)
{
    const json &value = member(object, key);
    if (!value.is_string())
        throw BadDocument{};
    const auto &text = value.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TodoItem readTodo(const json &value)
{
    if (!value.is_object())
        throw BadDocument{};
    const json &id = member(value, "id");
    if (!id.is_string() || !NotesTodoDocument::isCanonicalUuid(id.get_ref<const std::string &>()))
        throw BadDocument{};
    const json &isDone = member(value, "isDone");
    if (!isDone.is_boolean())
        throw BadDocument{};
    const QUuid uuid = QUuid::fromString(QLatin1String(id.get_ref<const std::string &>()));
    TodoItem item(uuid, readString(value, "text"), isDone.get<bool>());
    // A reminder that cannot be read costs the task its reminder, never the journal.
    if (const auto at = value.find("remindAt"); at != value.end()) {
        if (at->is_string())
            item.remindAt = NotesTodoDocument::readReminder(
                QString::fromUtf8(at->get_ref<const std::string &>().c_str()));
        if (!item.remindAt.isValid())
            qCWarning(tovikFiles).noquote() << "The journal's reminder" << QString::fromStdString(at->dump())
                                            << "is not a time with its UTC offset; the task is kept without it.";
    }
    return item;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The dump never writes "\/", so every '/' it emits stands for itself inside a string; the
// pass still follows strings and escapes so that only string contents are touched.
std::string escapeSlashes(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            } else if (c == '/') {
                out += '\\';
            }
        } else if (c == '"') {
            inString = true;
        }
        out += c;
    }
    return out;
}

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

namespace NotesTodoDocument {

bool isCanonicalUuid(const std::string &text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

QDateTime readReminder(QStringView text)
{
    // Qt reads dates without a time or times without an offset too: those are not reminders.
    static const QRegularExpression form(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,9})?)?(Z|[+-]\\d{2}:\\d{2})$"));
    const QString string = text.toString();
    if (!form.match(string).hasMatch())
        return {};
    const QDateTime at = QDateTime::fromString(string, Qt::ISODateWithMs);
    if (!at.isValid() || at.timeSpec() == Qt::LocalTime)
        return {};
    // To the second, as it is written: what is kept is what the file says.
    return at.addMSecs(-at.time().msec());
}

QString writeReminder(const QDateTime &at)
{
    // Always "+hh:mm", also for UTC: the form the reminder was set in, whatever the zone.
    const int offset = at.offsetFromUtc();
    const QDateTime local = at.toUTC().addSecs(offset);
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<NotesTodoData> read(const QByteArray &bytes)
{
    // The parser rejects malformed UTF-8 inside strings, so no bad text gets any further.
    const json doc = json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object())
        return std::nullopt; // also covers text that is not JSON at all
    try {
        NotesTodoData data;
        data.note = readString(doc, "note");
        const json &todos = member(doc, "todos");
        if (!todos.is_array())
            return std::nullopt;
        data.todos.reserve(static_cast<qsizetype>(todos.size()));
        for (const json &todo : todos)
            data.todos.append(readTodo(todo));
        return data;
    } catch (const BadDocument &) {
        return std::nullopt;
    }
}

QByteArray write(const NotesTodoData &data)
{
    nlohmann::ordered_json doc;
    doc["note"] = utf8(data.note);
    auto todos = nlohmann::ordered_json::array();
    for (const TodoItem &todo : data.todos) {
        nlohmann::ordered_json item;
        item["id"] = utf8(todo.id.toString(QUuid::WithoutBraces).toUpper());
        item["text"] = utf8(todo.text);
        item["isDone"] = todo.isDone;
        if (todo.remindAt.isValid())
            item["remindAt"] = utf8(writeReminder(todo.remindAt));
        todos.push_back(std::move(item));
    }
    doc["todos"] = std::move(todos);
    // toUtf8 always gives valid UTF-8 (a lone surrogate becomes a replacement character), so
    // the replace handler is only a guard against throwing.
    const std::string text = escapeSlashes(doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace NotesTodoDocument
