/*
 * Checks which translation is picked for an ordered list of wanted languages, given the
 * translations at hand, and that German is among the built-in ones. An empty result means that no
 * translation is used.
 */
#include "core/session/languages.h"

#include <QTest>

class TestLanguages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pick_data()
    {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("picked");
        const QStringList de{QStringLiteral("de")};
        QTest::newRow("German") << QStringList{"de-DE"} << de << "de";
        QTest::newRow("German as LANGUAGE spells it") << QStringList{"de_AT"} << de << "de";
        // English is not in the available list, yet it ends the search: "de-DE" behind it is not
        // reached.
        QTest::newRow("English first wins over German") << QStringList{"en-GB", "de-DE"} << de << "";
        QTest::newRow("a missing language falls through") << QStringList{"fr-FR", "de"} << de << "de";
        QTest::newRow("nothing we have") << QStringList{"fr-FR", "ja"} << de << "";
        QTest::newRow("the C locale") << QStringList{"C"} << de << "";
        QTest::newRow("no languages at all") << QStringList{} << de << "";
        // The dash in "pt-BR" matches the underscore in "pt_BR", and the closer match wins
        // although "pt" is listed first.
        QTest::newRow("a region's own translation first")
            << QStringList{"pt-BR"} << QStringList{"pt", "pt_BR"} << "pt_BR";
        QTest::newRow("else the language's") << QStringList{"pt-PT"} << QStringList{"pt", "pt_BR"} << "pt";
        QTest::newRow("no region's for another region") << QStringList{"pt-PT"} << QStringList{"pt_BR"} << "";
        QTest::newRow("a longer name is no prefix match") << QStringList{"den"} << de << "";
    }
    void pick()
    {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, available);
        QTEST(Languages::pick(wanted, available), "picked");
    }

    // Asks for German among the entries, not for an exact list, so another translation can be
    // added freely.
    void germanIsEmbedded() { QVERIFY(Languages::available().contains(QStringLiteral("de"))); }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
