#pragma once

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

// Collects the program's own log lines ("tovik.*" categories) while it lives, so a test can
// say exactly which lines were printed. Other messages go on to the test framework.
class LogCapture {
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    /// "category: message" for every line so far.
    const QStringList &lines() const { return m_lines; }

    /// Whether the lines are exactly one per pattern, in order (each matched whole).
    bool matches(const QStringList &patterns) const
    {
        if (patterns.size() != m_lines.size())
            return false;
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            const QRegularExpression re(QRegularExpression::anchoredPattern(patterns.at(i)));
            if (!re.match(m_lines.at(i)).hasMatch())
                return false;
        }
        return true;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && std::strncmp(context.category, "tovik.", 6) == 0) {
            s_current->m_lines.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
