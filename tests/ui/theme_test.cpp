// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
// The window's texts under the desktop's palettes: light (Fusion's own, the design's look), dark,
// black high contrast, and qt6ct's "darker" scheme. Each text is measured against what it stands on, by WCAG 2's
// contrast, from the colours the widgets hold and from the pixels they paint. The dark and the black window are written
// to theme-dark.png and theme-high-contrast.png beside the test.
#include <algorithm>
#include <cmath>
#include <map>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include "FmMain_.h"

namespace {

constexpr double AA_CONTRAST = 4.5;
const QColor BLUE(0, 0, 255);
const QColor SILVER(192, 192, 192);
// Where the column numbers' boxes start, below the board, in client pixels: x 45 + 50i, y 345.
const QPoint FIRST_DIGIT(45, TBoard::DIGITS_TOP);
constexpr int CELL = 50;

// WCAG 2's relative luminance and contrast ratio, written out here from the definition.
double Luminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a) + 0.05, lb = Luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

QPalette Dark()
{
    QPalette palette(QColor(53, 53, 53));  // the button colour, from which Qt derives the rest
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    }
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::Base, QColor(42, 42, 42));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return palette;
}

QPalette HighContrast()
{
    QPalette palette(Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Disabled, role, QColor(160, 160, 160));
    }
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, Qt::black);
    }
    palette.setColor(QPalette::Highlight, QColor(0, 255, 255));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

// qt6ct's colour scheme file: each group's colours in the order of QPalette's roles.
QPalette Qt6ctScheme(const QString &path)
{
    QSettings scheme(path, QSettings::IniFormat);
    QPalette palette;
    const std::pair<QPalette::ColorGroup, const char *> groups[] = {
        {QPalette::Active, "ColorScheme/active_colors"},
        {QPalette::Inactive, "ColorScheme/inactive_colors"},
        {QPalette::Disabled, "ColorScheme/disabled_colors"}};
    for (const auto &[group, key] : groups) {
        const QStringList colours = scheme.value(QLatin1String(key)).toStringList();
        for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role) {
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours.at(role).trimmed()));
        }
    }
    return palette;
}

const QString QT6CT_DARKER = QStringLiteral(TAVELLO_QT6CT_DARKER);
// DejaVu's thinnest face: its 11-pixel strokes reach only about three quarters of their pen, as the
// window's own font did in a set-up that painted its digits at 4.1 to 1.
const QString THIN_FONT = QStringLiteral(TAVELLO_THIN_FONT);

// Fusion's light palette with grey text just over and just under 4.5 to 1 on its window, #efefef.
const QColor GREY_JUST_READABLE(0x6c, 0x6c, 0x6c);    // 4.57 to 1
const QColor GREY_JUST_UNREADABLE(0x6e, 0x6e, 0x6e);  // 4.43 to 1

QPalette GreyText(const QColor &grey)
{
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::WindowText, grey);
    return palette;
}

QPalette PaletteNamed(const QString &name)
{
    if (name == QLatin1String("grey text at 4.57")) {
        return GreyText(GREY_JUST_READABLE);
    }
    if (name == QLatin1String("grey text at 4.43")) {
        return GreyText(GREY_JUST_UNREADABLE);
    }
    if (name == QLatin1String("qt6ct darker")) {
        return Qt6ctScheme(QT6CT_DARKER);
    }
    if (name == QLatin1String("dark")) {
        return Dark();
    }
    if (name == QLatin1String("high contrast")) {
        return HighContrast();
    }
    return QApplication::style()->standardPalette();
}

// The colours of a painted area: the commonest is the background, the one that stands out most
// from it is the text's.
struct Inks {
    QColor background;
    QColor text;
};

Inks InksOf(const QImage &image, const QRect &wanted)
{
    // The best line runs past the window's right edge, which cuts it off.
    const QRect area = wanted.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto &a, const auto &b) { return a.second < b.second; });
    Inks inks{QColor(commonest->first), QColor(commonest->first)};
    for (const auto &[pixel, count] : counts) {
        if (Contrast(QColor(pixel), inks.background) > Contrast(inks.text, inks.background)) {
            inks.text = QColor(pixel);
        }
    }
    return inks;
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

private:
    // A window under the light palette, switched to `palette` as a desktop's theme switch does,
    // with every text filled in.
    struct Shown {
        TFmMain window;
        QImage picture;
    };

    static void Show(Shown &shown, const QPalette &palette)
    {
        TFmMain &window = shown.window;
        QVERIFY(window.TableCreated());
        window.SetVariationText("Niveau 9 / (+3) 4 4 4 3 5");
        window.SetStatisticsTexts("123 / 45 / 6", "noeuds: 123456", "Hits:  17.58%", "Vitesse: 654321 n/s");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        shown.picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static QRect AreaIn(const TFmMain &window, const QWidget *widget)
    {
        return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    }

    // A digit's silver box, as large as its text, in the client area.
    static QRect DigitBox(const TFmMain &window, int column)
    {
        const QFontMetrics metrics(window.font());
        return QRect(FIRST_DIGIT + QPoint(CELL * column, 0),
                     QSize(metrics.horizontalAdvance(QChar('1' + column)), metrics.height()));
    }

private slots:
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    void textReadable_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("text");
        for (const char *palette : {"light", "dark", "high contrast", "qt6ct darker"}) {
            for (const char *text : {"Label2", "LblVariante", "Lbl_hash", "Label1", "Label4", "Label5", "LblRouge",
                                     "LblJaune", "Panel2", "digits", "thin digits"}) {
                QTest::addRow("%s, %s", palette, text) << QString::fromLatin1(palette) << QString::fromLatin1(text);
            }
        }
        // The threshold itself: a text colour just readable is kept, one just not is changed.
        // Label2's strokes reach their pen; some other texts' antialiased strokes fall short of a
        // pen this close to the limit.
        for (const char *palette : {"grey text at 4.57", "grey text at 4.43"}) {
            QTest::addRow("%s, Label2", palette) << QString::fromLatin1(palette) << QStringLiteral("Label2");
        }
    }

    // At least 4.5 to 1 by the colours the window holds and by its pixels.
    void textReadable()
    {
        QFETCH(QString, palette);
        QFETCH(QString, text);
        if (palette == QLatin1String("qt6ct darker") && QT6CT_DARKER.isEmpty()) {
            QSKIP("qt6ct's darker.conf is missing (package qt6ct)");
        }
        const bool thin = text == QLatin1String("thin digits");
        if (thin && THIN_FONT.isEmpty()) {
            QSKIP("DejaVu Sans ExtraLight is missing (package fonts-dejavu-extra)");
        }
        Shown shown;
        if (thin) {
            QFont font = shown.window.font();
            font.setFamily(QStringLiteral("DejaVu Sans"));
            font.setWeight(QFont::ExtraLight);
            QCOMPARE(QFontInfo(font).styleName(), QStringLiteral("ExtraLight"));
            shown.window.setFont(font);
        }
        Show(shown, PaletteNamed(palette));
        const TFmMain &window = shown.window;
        Inks inks;
        if (text.endsWith(QLatin1String("digits"))) {
            inks = InksOf(shown.picture, DigitBox(window, 0).translated(window.client->mapTo(&window, QPoint(0, 0))));
            QCOMPARE(inks.background, SILVER);  // the box keeps the design's silver
        } else {
            const auto *label = window.findChild<QLabel *>(text);
            QVERIFY(label != nullptr);
            const QColor ink = label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                      QPalette::WindowText);
            const QColor behind = window.palette().color(QPalette::Active, QPalette::Window);
            const double held = Contrast(ink, behind);
            QVERIFY2(held >= AA_CONTRAST,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), behind.name()).arg(held)));
            inks = InksOf(shown.picture, AreaIn(window, label));
            QCOMPARE(inks.background, behind);
        }
        const double painted = Contrast(inks.text, inks.background);
        qInfo("%s, %s: %s on %s, %.2f to 1", qPrintable(palette), qPrintable(text), qPrintable(inks.text.name()),
              qPrintable(inks.background.name()), painted);
        QVERIFY2(painted >= AA_CONTRAST, qPrintable(QString::number(painted)));
    }

    // Under Fusion's light palette, the design's own colours.
    void lightKeepsTheDesign_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("best line") << QStringLiteral("LblVariante") << BLUE;
        QTest::newRow("move") << QStringLiteral("LblCoup") << BLUE;
        QTest::newRow("legend, red") << QStringLiteral("LblRouge") << QColor(Qt::black);
        QTest::newRow("legend, yellow") << QStringLiteral("LblJaune") << QColor(Qt::black);
        QTest::newRow("version") << QStringLiteral("Panel2") << QColor(Qt::black);
        QTest::newRow("statistics") << QStringLiteral("Label4") << QColor(Qt::black);
    }

    void lightKeepsTheDesign()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        Shown shown;
        Show(shown, QApplication::style()->standardPalette());
        const auto *label = shown.window.findChild<QLabel *>(text);
        QVERIFY(label != nullptr);
        QCOMPARE(
            label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText),
            colour);
    }

    // The digits hold no palette of their own: their pixels are those of the board painted with the
    // design's black text.
    void lightDigitsKeepTheDesign()
    {
        Shown shown;
        Show(shown, QApplication::style()->standardPalette());
        const TFmMain &window = shown.window;
        QImage designed(window.client->size(), QImage::Format_RGB32);
        designed.fill(window.palette().color(QPalette::Window));
        {
            QPainter painter(&designed);
            TBoard(window.engine.cells).Paint(painter, window.font(), Qt::black);
        }
        const QPoint client = window.client->mapTo(&window, QPoint(0, 0));
        for (int column = 0; column < COLUMNS; ++column) {
            const QRect box = DigitBox(window, column);
            QCOMPARE(InksOf(shown.picture, box.translated(client)).background, SILVER);
            QCOMPARE(shown.picture.copy(box.translated(client)), designed.copy(box));
        }
    }

    // A window made under a palette looks as one switched to it, and is written out for a look.
    void madeUnderAPalette_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("file");
        QTest::newRow("dark") << QStringLiteral("dark") << QStringLiteral("theme-dark.png");
        QTest::newRow("high contrast") << QStringLiteral("high contrast") << QStringLiteral("theme-high-contrast.png");
    }

    void madeUnderAPalette()
    {
        QFETCH(QString, palette);
        QFETCH(QString, file);
        Shown switched;
        Show(switched, PaletteNamed(palette));
        QApplication::setPalette(PaletteNamed(palette));
        TFmMain made;
        made.SetVariationText("Niveau 9 / (+3) 4 4 4 3 5");
        made.SetStatisticsTexts("123 / 45 / 6", "noeuds: 123456", "Hits:  17.58%", "Vitesse: 654321 n/s");
        made.show();
        QVERIFY(QTest::qWaitForWindowExposed(&made));
        const QImage picture = made.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(picture == switched.picture);
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + file;
        QVERIFY(picture.save(path));
        qInfo("%s: %s", qPrintable(palette), qPrintable(path));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
