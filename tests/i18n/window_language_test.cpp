// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window in the language of the locale it runs under, loaded as the program loads it: its
// menus, levels, legend, labels and boxes, and what it tells a screen reader of its moves.
//
//   window_language_test [QtTest options]        (under LANG=en_US.UTF-8, fr_FR.UTF-8 or C)
#include <functional>
#include <map>

#include <QAccessibleInterface>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "Application.h"
#include "FmMain_.h"
#include "Language.h"
#include "window_helpers.h"

namespace {

// The depth of every think: a few milliseconds, and always the same move.
constexpr int THINK_DEPTH = 3;

// What a place of the window shows, in each language.
struct TShownText {
    const char *where;
    const char *english;
    const char *french;
};

const TShownText SHOWN_TEXTS[] = {
    {"window title", "New Tavello / Tavello Game", "New Tavello / Jeu de Tavello"},
    {"menu File", "&File", "&Fichier"},
    {"menu New game", "New game", "Nouvelle partie"},
    {"person plays red", "Player / Machine", "Joueur / Machine"},
    {"person plays yellow", "Machine / Player", "Machine / Joueur"},
    {"quit", "&Quit", "&Quitter"},
    {"menu Level", "Level", "Niveau"},
    {"level 1 s", "1 sec (too easy)", "1 sec (trop facile)"},
    {"level 2 s", "2 sec (easy)", "2 sec (facile)"},
    {"level 5 s", "5 sec (medium)", "5 sec (moyen)"},
    {"level 10 s", "10 sec (not bad)", "10 sec (pas mal)"},
    {"level 20 s", "20 sec (serious)", "20 sec (serieux)"},
    {"level 30 s", "30 sec (good)", "30 sec (bon)"},
    {"level 1 min", "1 min (crazy)", "1 min (fou)"},
    {"legend of red", "Player", "Joueur"},
    {"legend of yellow", "Machine", "Machine"},
    {"legend of red, read", "Red: Player", "Rouge : Joueur"},
    {"best line caption", "Best line:", "Meilleure variante :"},
    {"toolbar tooltip", "Pass your turn", "Passer son tour"},
    {"new game button", "New game", "Nouvelle partie"},
    {"dedication", "To my family, for the Sunday evening games.", "À ma famille, pour les parties du dimanche soir."},
    {"board, read", "Board", "Plateau"},
    {"news at start", "New game: you are red, your move. F1: the keys.",
     "Nouvelle partie : vous avez les rouges, à vous de jouer. F1 : les touches."},
    {"thinking before any think", "The machine has not thought yet.", "La machine n'a pas encore réfléchi."},
    {"full column box", "Illegal move", "Coup impossible"},
    {"box caption", "Tavello Game", "Jeu de Tavello"},
    {"red wins box", "Red wins", "Rouge gagne"},
    {"win box, read", "Red wins: you won, column 1, rows 1 to 4.",
     "Rouge gagne : vous avez gagné, colonne 1, rangées 1 à 4."},
    {"machine's win box, read", "The machine plays column 2. Yellow wins: the machine won, column 2, rows 1 to 4.",
     "La machine joue en colonne 2. Jaune gagne : la machine a gagné, colonne 2, rangées 1 à 4."},
    {"news of a reply", "The machine plays column 4.", "La machine joue en colonne 4."},
    {"best line", "Depth 3", "Niveau 3"},
    {"nodes", "nodes", "noeuds"},
    {"speed", "Speed", "Vitesse"},
};

// The language each locale of the test's runs gives.
const std::map<QByteArray, bool> ENGLISH_UNDER = {{"en_US.UTF-8", true}, {"fr_FR.UTF-8", false}, {"C", false}};

// What of a message box a test reads.
enum class TBoxPart { Text, Caption, Spoken };

// The first box that opens once the person plays `column` (0 to 6) after `moves`.
QString ClosedBoxText(TFmMain &window, const QString &moves, int column, TBoxPart part = TBoxPart::Text)
{
    SetUpGamePosition(window.engine, moves);
    BoxCloser boxes(&window);
    QTest::mouseClick(window.client, Qt::LeftButton, {}, QPoint(45 + 50 * column, 190));
    if (!QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); })) {
        return QStringLiteral("(no box)");
    }
    switch (part) {
    case TBoxPart::Caption:
        return boxes.captions.first();
    case TBoxPart::Spoken:
        return boxes.spoken.first();
    case TBoxPart::Text:
        break;
    }
    return boxes.texts.first();
}

// The latest news said to a screen reader.
QString LatestNews(TFmMain &window) { return window.client->accessible.News()->text(QAccessible::Name); }

// The machine's reply to the person's stone in column 4, and its think shown.
bool PlayColumnFour(TFmMain &window)
{
    QTest::mouseClick(window.client, Qt::LeftButton, {}, QPoint(195, 190));
    return QTest::qWaitFor(
        [&] { return !window.Thinking() && !window.MachineTurnPending() && !window.Label5->text().isEmpty(); });
}

// What the board tells after `action`, or "(no news)".
QString NewsAfter(TFmMain &window, const std::function<void()> &action)
{
    const QString before = LatestNews(window);
    action();
    const QString news = LatestNews(window);
    return news != before ? news : QStringLiteral("(no news)");
}

// The text at `where`, once the window has done what it takes to show it.
QString Shown(TFmMain &w, const QString &where)
{
    const std::map<QString, std::function<QString()>> places = {
        {"window title", [&] { return w.windowTitle(); }},
        {"menu File", [&] { return w.Fichier1->title(); }},
        {"menu New game", [&] { return w.Nouvellepartie1->title(); }},
        {"person plays red", [&] { return w.aveclesNoirs1->text(); }},
        {"person plays yellow", [&] { return w.aveclesBlancs1->text(); }},
        {"quit", [&] { return w.Quitter1->text(); }},
        {"menu Level", [&] { return w.Niveau1->title(); }},
        {"level 1 s", [&] { return w.N1sec1->text(); }},
        {"level 2 s", [&] { return w.N2sec1->text(); }},
        {"level 5 s", [&] { return w.N5sec1->text(); }},
        {"level 10 s", [&] { return w.N10sec1->text(); }},
        {"level 20 s", [&] { return w.N20sec1->text(); }},
        {"level 30 s", [&] { return w.N30sec1->text(); }},
        {"level 1 min", [&] { return w.N1min1->text(); }},
        {"legend of red", [&] { return w.LblRouge->text(); }},
        {"legend of yellow", [&] { return w.LblJaune->text(); }},
        {"legend of red, read", [&] { return w.LblRouge->accessibleName(); }},
        {"best line caption", [&] { return w.Label2->text(); }},
        {"toolbar tooltip", [&] { return w.Panel1->toolTip(); }},
        {"new game button", [&] { return w.SpeedButton1->toolTip(); }},
        {"dedication", [&] { return w.Label3->text(); }},
        {"board, read", [&] { return w.client->accessible.List()->text(QAccessible::Name); }},
        {"news at start", [&] { return LatestNews(w); }},
        {"thinking before any think", [&] { return NewsAfter(w, [&] { QTest::keyClick(w.client, Qt::Key_R); }); }},
        {"full column box", [&] { return ClosedBoxText(w, QStringLiteral("111111"), 0); }},
        {"box caption", [&] { return ClosedBoxText(w, QStringLiteral("111111"), 0, TBoxPart::Caption); }},
        {"red wins box", [&] { return ClosedBoxText(w, QStringLiteral("121212"), 0); }},
        {"win box, read", [&] { return ClosedBoxText(w, QStringLiteral("121212"), 0, TBoxPart::Spoken); }},
        {"machine's win box, read", [&] { return ClosedBoxText(w, QStringLiteral("121232"), 5, TBoxPart::Spoken); }},
        {"news of a reply",
         [&] {
             if (!PlayColumnFour(w)) {
                 return QStringLiteral("(no reply)");
             }
             return LatestNews(w);
         }},
        {"best line",
         [&] {
             if (!PlayColumnFour(w)) {
                 return QStringLiteral("(no reply)");
             }
             return w.LblVariante->text().section(QStringLiteral(" / "), 0, 0);
         }},
        {"nodes",
         [&] {
             if (!PlayColumnFour(w)) {
                 return QStringLiteral("(no reply)");
             }
             return w.Label1->text().section(QLatin1Char(':'), 0, 0);
         }},
        {"speed",
         [&] {
             if (!PlayColumnFour(w)) {
                 return QStringLiteral("(no reply)");
             }
             return w.Label5->text().section(QLatin1Char(':'), 0, 0);
         }},
    };
    const auto place = places.find(where);
    return place != places.end() ? place->second() : QStringLiteral("(no such place)");
}

}  // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(ENGLISH_UNDER.count(qgetenv("LANG")) == 1, "LANG is not one of the test's locales");
        InitApplication();
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        const QByteArray locale = qgetenv("LANG");
        const bool english = ENGLISH_UNDER.at(locale);
        for (const TShownText &shown : SHOWN_TEXTS) {
            QTest::newRow((locale + ": " + shown.where).constData())
                << QString::fromUtf8(shown.where) << QString::fromUtf8(english ? shown.english : shown.french);
        }
    }
    void shownText()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        TFmMain window;
        QVERIFY(window.TableCreated());
        window.engine.depthCap = THINK_DEPTH;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The board has the keyboard focus, as when the game starts: the news of the start, kept
        // until then, is said, and later news is said as it comes.
        QTRY_VERIFY(window.client->hasFocus());
        QTRY_VERIFY(!LatestNews(window).isEmpty());
        QCOMPARE(Shown(window, where), expected);
    }
};

// As the program starts: the catalogue read from the locale, then handed to the application.
int main(int argc, char *argv[])
{
    LoadTranslation();
    TApplication application(argc, argv);
    InstallTranslation();
    WindowLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_language_test.moc"
