#pragma once

#include <QTranslator>

#include <cmath>

// A made-up language for tests: every text comes back in brackets, its letters accented and
// 40 % longer ("Save" → "[Šåvé ~~]"), so that a text that never went through the translation
// system shows at once, and layouts meet longer words than English has. Placeholders (%1,
// %n, %L1), mnemonics (&) and line breaks are kept.
class PseudoTranslator : public QTranslator {
public:
    /// The pseudo-translation of `text`.
    static QString pseudo(const QString &text)
    {
        static const QString plain = QStringLiteral("aceinosuyAEIOUCNSYdhrt");
        static const QString accented = QStringLiteral("åçéîñöšüýÅÉÎÖÛÇÑŠÝðĥŕţ");
        QString out = QStringLiteral("[");
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('%')) { // a placeholder goes through whole
                qsizetype end = i + 1;
                if (end < text.size() && text.at(end) == QLatin1Char('L'))
                    ++end;
                while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('n')))
                    ++end;
                out += text.mid(i, end - i);
                i = end - 1;
                continue;
            }
            const qsizetype at = plain.indexOf(c);
            out += at >= 0 ? accented.at(at) : c;
        }
        // Brackets, a space and tildes: at least 40 % more than the English.
        const auto extra = qsizetype(std::ceil(text.size() * 0.4));
        out += QLatin1Char(' ') + QString(std::max<qsizetype>(1, extra - 3), QLatin1Char('~')) + QLatin1Char(']');
        return out;
    }

    /// Whether `text` is made of pseudo-translations, or has no words at all (numbers, arrows).
    static bool looksTranslated(const QString &text)
    {
        if (text.contains(QLatin1Char('[')) && text.contains(QLatin1Char(']')))
            return true;
        for (QChar c : text) {
            if (c.isLetter())
                return false;
        }
        return true;
    }

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        return sourceText ? pseudo(QString::fromUtf8(sourceText)) : QString();
    }
};
