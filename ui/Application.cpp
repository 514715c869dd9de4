// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Application.h"

#include <clocale>
#include <exception>
#include <utility>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyleOptionMenuItem>

namespace {

// Room beside the caption for the window manager's buttons, so that it is never cut short.
constexpr int CAPTION_MARGIN = 150;

}  // namespace

// The resources live in a static library; outside any namespace, as Q_INIT_RESOURCE requires.
void LoadResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tavello);
        return true;
    }();
    (void)loaded;
}

void InitApplication()
{
    LoadResources();
    QGuiApplication::setApplicationDisplayName(QCoreApplication::translate("Window", "Jeu de Tavello"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavello.xpm")));
    QApplication::setStyle(new TStyle(QApplication::style()->name()));
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt has just taken the whole locale from the environment; the engine's texts are formatted
    // with the C library, and their decimal point must not become a comma under fr_FR.
    std::setlocale(LC_NUMERIC, "C");
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        const QString message = QString::fromLocal8Bit(error.what());
        if (exceptionSink) {
            exceptionSink(message);
        } else {
            ShowMessageBox(nullptr, message);
        }
        return false;
    }
}

void TApplication::SetExceptionSink(std::function<void(const QString &)> sink) { exceptionSink = std::move(sink); }

void ShowMessageBox(QWidget *parent, const QString &text, const QString &spoken)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    if (!spoken.isEmpty()) {
        // Both Orcas read an alert's labels by name; Orca 48 reads a description instead, and Orca 43
        // both, so the box has none.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            label->setAccessibleName(spoken);
        }
    }
    // The box sizes itself to its layout: a spacer across the layout sets its least width.
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) + CAPTION_MARGIN;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

TStyle::TStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

void TStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (item->checkType == QStyleOptionMenuItem::NonExclusive && !item->checked) {
                // Still checkable and still aligned with the checked item: only the empty box goes.
                QStyleOptionMenuItem plain = *item;
                plain.checkType = QStyleOptionMenuItem::NotCheckable;
                QProxyStyle::drawControl(element, &plain, painter, widget);
                return;
            }
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int TStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *returnData) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    // Alt alone does not open the menu bar (F10 does). With a screen reader slow to pass keys on
    // (Orca 43.1 on Qt 6.4.2, the first key of a session), Qt hands the menu bar the Alt of Alt+F
    // after the F has opened "Fichier", and that Alt closed it again at once.
    if (hint == SH_MenuBar_AltKeyNavigation) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
