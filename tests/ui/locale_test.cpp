// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window under a French locale, compiled by localedef into a temporary folder: the machine's
// statistics keep their decimal point, as under the C locale.
//
//   locale_test [QtTest options]
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"
#include "FmMain_.h"

namespace {

const char *const FRENCH = "fr_FR.UTF-8";

}  // namespace

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    // The test stands on the locale being in force: its other categories are French.
    void localeIsFrench() { QVERIFY(QByteArray(std::setlocale(LC_MONETARY, nullptr)).startsWith("fr_FR")); }

    void statisticsWithAPoint()
    {
        TFmMain window;
        QVERIFY(window.TableCreated());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.choix_niveau(window.N1sec1);
        window.FormMouseDown(Qt::LeftButton, {}, 195, 190);  // column 4
        QTRY_VERIFY_WITH_TIMEOUT(!window.Label4->text().isEmpty(), 20000);
        const QRegularExpression pointed(QStringLiteral("^Hits: +[0-9]+\\.[0-9]{2}%$"));
        QVERIFY2(pointed.match(window.Label4->text()).hasMatch(), qPrintable(window.Label4->text()));
    }
};

int main(int argc, char *argv[])
{
    // Before the application object, which takes the locale from the environment.
    QTemporaryDir locales;
    if (!locales.isValid() ||
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("fr_FR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           locales.filePath(QString::fromLatin1(FRENCH))}) != 0) {
        std::fprintf(stderr, "locale_test: localedef could not compile %s\n", FRENCH);
        return 1;
    }
    setenv("LOCPATH", qPrintable(locales.path()), 1);
    setenv("LC_ALL", FRENCH, 1);
    TApplication application(argc, argv);
    InitApplication();
    LocaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "locale_test.moc"
