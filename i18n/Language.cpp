// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 l'équipe Tavello
#include "Language.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace {

// Where the build puts the compiled catalogues, tavello_en.qm and tavello_fr.qm, in the resources.
const char *const CATALOGUE_FOLDER = ":/i18n";
const char *const CATALOGUE_NAME = "tavello";

// A function-local static is built on the first call, so the translator exists whenever
// LoadTranslation runs, even before any application object. Loading, lookup and installation share
// this one instance.
QTranslator &Catalogue()
{
    static QTranslator catalogue;
    return catalogue;
}

// True only after a successful load. Translated and InstallTranslation test it before they touch
// the translator.
bool catalogueLoaded = false;

// The engine's captions, as it writes them, with its figures at %1.
constexpr const char *ENGINE_CAPTIONS[] = {
    QT_TRANSLATE_NOOP("Statistics", "Niveau %1"),
    QT_TRANSLATE_NOOP("Statistics", "noeuds: %1"),
    QT_TRANSLATE_NOOP("Statistics", "Hits: %1"),
    QT_TRANSLATE_NOOP("Statistics", "Vitesse: %1 n/s"),
};

}  // namespace

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void LoadCatalogues()
{
    // The static's initialiser runs once, so later calls do not register the resources again.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(catalogues);
        return true;
    }();
    (void)loaded;
}

QString LoadTranslation(const QStringList &languages)
{
    LoadCatalogues();
    // Reset first, so that a call that finds nothing leaves the texts in their source language.
    catalogueLoaded = false;
    for (const QString &language : languages) {
        // "en-US" is looked for as tavello_en_us, then as tavello_en.
        QString name = language.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
        while (!name.isEmpty()) {
            const QString path =
                QStringLiteral("%1/%2_%3.qm").arg(QLatin1String(CATALOGUE_FOLDER), QLatin1String(CATALOGUE_NAME), name);
            if (QFileInfo::exists(path)) {
                // The first file found settles the search: if it fails to load, no later language
                // is tried.
                catalogueLoaded = Catalogue().load(path);
                return catalogueLoaded ? name : QString();
            }
            // "en_us" is cut at index 2 to "en". With no underscore left, lastIndexOf gives -1,
            // which the max turns into 0: the name becomes empty and the loop ends.
            name.truncate(std::max<qsizetype>(name.lastIndexOf(QLatin1Char('_')), 0));
        }
    }
    return QString();
}

void InstallTranslation()
{
    if (catalogueLoaded) {
        QCoreApplication::installTranslator(&Catalogue());
    }
}

QString Translated(const char *context, const char *source)
{
    // A text the catalogue lacks comes back empty, and the source text then stands in for it.
    const QString translation = catalogueLoaded ? Catalogue().translate(context, source) : QString();
    return translation.isEmpty() ? QString::fromUtf8(source) : translation;
}

QByteArray TranslatedForTerminal(const char *context, const char *source)
{
    return Translated(context, source).toLocal8Bit();
}

QString ShownEngineText(const char *text)
{
    const QString shown = QString::fromLatin1(text);
    for (const char *caption : ENGINE_CAPTIONS) {
        const QString source = QString::fromLatin1(caption);
        // Each caption must hold %1, since the split relies on finding it; the + 2 below skips
        // those two characters.
        const qsizetype figures = source.indexOf(QLatin1String("%1"));
        const QString before = source.left(figures);
        const QString after = source.mid(figures + 2);
        // The size test stops the two ends from sharing characters: "Vitesse: n/s" has 12, but
        // "Vitesse: " and " n/s" need 9 + 4 = 13. "Vitesse: 1200 n/s" passes and yields "1200".
        if (shown.size() >= before.size() + after.size() && shown.startsWith(before) && shown.endsWith(after)) {
            const QString values = shown.mid(before.size(), shown.size() - before.size() - after.size());
            return Translated("Statistics", caption).arg(values);
        }
    }
    return shown;
}
