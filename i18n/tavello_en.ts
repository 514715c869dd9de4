<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr_FR">
<context>
    <name>Board</name>
    <message>
        <source>Plateau</source>
        <translation>Board</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Utilisation : tavello [-h | --help] [-v | --version] [options de Qt]
Quatre en ligne contre la machine, dans une fenêtre.

Options :
  -h, --help     affiche cette aide et quitte
  -v, --version  affiche la version et quitte

Les options de Qt (-platform, -style, ...) sont acceptées ; tout autre argument est refusé.
</source>
        <translation>Usage: tavello [-h | --help] [-v | --version] [Qt options]
Four in a row against the computer, in a window.

Options:
  -h, --help     show this help and exit
  -v, --version  show the version and exit

Qt&apos;s options (-platform, -style, ...) are accepted; any other argument is refused.
</translation>
    </message>
    <message>
        <source>tavello : impossible d&apos;écrire la réponse : %1
</source>
        <translation>tavello: cannot write the answer: %1
</translation>
    </message>
    <message>
        <source>erreur d&apos;écriture</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>tavello : argument inconnu %1 (tavello --help donne les options)
</source>
        <translation>tavello: unknown argument %1 (tavello --help lists the options)
</translation>
    </message>
    <message>
        <source>tavello : l&apos;option %1 ne prend pas de valeur (tavello --help donne les options)
</source>
        <translation>tavello: the option %1 takes no value (tavello --help lists the options)
</translation>
    </message>
    <message>
        <source>tavello : l&apos;option %1 demande une valeur (tavello --help donne les options)
</source>
        <translation>tavello: the option %1 needs a value (tavello --help lists the options)
</translation>
    </message>
    <message>
        <source>tavello : aucun affichage n&apos;a pu être ouvert : ni un serveur X (DISPLAY), ni un compositeur Wayland (WAYLAND_DISPLAY)
</source>
        <translation>tavello: no display could be opened: neither an X server (DISPLAY) nor a Wayland compositor (WAYLAND_DISPLAY)
</translation>
    </message>
    <message>
        <source>tavello : pas assez de mémoire pour la table de transposition
</source>
        <translation>tavello: not enough memory for the transposition table
</translation>
    </message>
    <message>
        <source>tavello : Qt n&apos;a pas de module pour la plateforme %1 (-platform, QT_QPA_PLATFORM)
</source>
        <translation>tavello: Qt has no plugin for the platform %1 (-platform, QT_QPA_PLATFORM)
</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>vide</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>rouge</source>
        <translation>red</translation>
    </message>
    <message>
        <source>jaune</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>colonne %1, rangée %2</source>
        <translation>column %1, row %2</translation>
    </message>
    <message>
        <source>colonnes %1 à %2, rangée %3</source>
        <translation>columns %1 to %2, row %3</translation>
    </message>
    <message>
        <source>colonne %1, rangées %2 à %3</source>
        <translation>column %1, rows %2 to %3</translation>
    </message>
    <message>
        <source>en diagonale, de %1 à %2</source>
        <translation>diagonally, from %1 to %2</translation>
    </message>
    <message>
        <source>Colonne %1 pleine.</source>
        <translation>Column %1 is full.</translation>
    </message>
    <message>
        <source>Nouvelle partie : vous avez les rouges, à vous de jouer.</source>
        <translation>New game: you are red, your move.</translation>
    </message>
    <message>
        <source>Nouvelle partie : vous avez les jaunes, la machine commence.</source>
        <translation>New game: you are yellow, the machine starts.</translation>
    </message>
    <message>
        <source>Vous jouez en colonne %1. La machine réfléchit.</source>
        <translation>You play column %1. The machine is thinking.</translation>
    </message>
    <message>
        <source>La machine commence en colonne %1. À vous.</source>
        <translation>The machine starts in column %1. Your move.</translation>
    </message>
    <message>
        <source>%1 gagne : %2, %3.</source>
        <translation>%1 wins: %2, %3.</translation>
    </message>
    <message>
        <source>Rouge</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Jaune</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>vous avez gagné</source>
        <translation>you won</translation>
    </message>
    <message>
        <source>la machine a gagné</source>
        <translation>the machine won</translation>
    </message>
    <message>
        <source>Plateau plein : partie nulle.</source>
        <translation>Board full: the game is a draw.</translation>
    </message>
    <message>
        <source>Partie terminée. Ctrl+N pour une nouvelle partie.</source>
        <translation>Game over. Ctrl+N for a new game.</translation>
    </message>
    <message>
        <source>La machine réfléchit.</source>
        <translation>The machine is thinking.</translation>
    </message>
    <message>
        <source>Colonne 1, bord gauche.</source>
        <translation>Column 1, left edge.</translation>
    </message>
    <message>
        <source>Colonne 7, bord droit.</source>
        <translation>Column 7, right edge.</translation>
    </message>
    <message>
        <source>Haut de la colonne.</source>
        <translation>Top of the column.</translation>
    </message>
    <message>
        <source>Bas de la colonne.</source>
        <translation>Bottom of the column.</translation>
    </message>
    <message>
        <source>pleine</source>
        <translation>full</translation>
    </message>
    <message>
        <source>1 case libre</source>
        <translation>1 free cell</translation>
    </message>
    <message>
        <source>%1 cases libres</source>
        <translation>%1 free cells</translation>
    </message>
    <message>
        <source>Colonne %1 : %2</source>
        <translation>Column %1: %2</translation>
    </message>
    <message>
        <source>Colonne %1, rangée %2 : %3</source>
        <translation>Column %1, row %2: %3</translation>
    </message>
    <message>
        <source>La machine n&apos;a pas encore réfléchi.</source>
        <translation>The machine has not thought yet.</translation>
    </message>
    <message>
        <source>La machine joue en colonne %1.</source>
        <translation>The machine plays column %1.</translation>
    </message>
    <message>
        <source>Les touches :
1 à 7 : jouer dans cette colonne.
Gauche, Droite : choisir une colonne ; Entrée ou Espace la joue.
Haut, Bas : lire les cases de la colonne.
R : lire la réflexion de la machine.
Ctrl+N : nouvelle partie.
F10 : les menus.
Ctrl+Q : quitter.</source>
        <translation>The keys:
1 to 7: play in that column.
Left, Right: choose a column; Return or Space plays it.
Up, Down: read the column&apos;s cells.
R: read the machine&apos;s thinking.
Ctrl+N: new game.
F10: the menus.
Ctrl+Q: quit.</translation>
    </message>
    <message>
        <source>F1 : les touches.</source>
        <translation>F1: the keys.</translation>
    </message>
    <message>
        <source>Niveau : %1.</source>
        <translation>Level: %1.</translation>
    </message>
    <message>
        <source>profondeur %1, score %2. Suite attendue, en colonnes : %3.</source>
        <translation>depth %1, score %2. Expected line, in columns: %3.</translation>
    </message>
    <message>
        <source>Réflexion en cours : %1</source>
        <translation>Thinking so far: %1</translation>
    </message>
    <message>
        <source>Réflexion : %1</source>
        <translation>Last think: %1</translation>
    </message>
    <message>
        <source>%1 positions examinées, %2 par seconde.</source>
        <translation>%1 positions searched, %2 a second.</translation>
    </message>
    <message>
        <source>Table : %1 positions gardées, %2 retrouvées, %3 refusées ; %4 pour cent des recherches y trouvent leur position.</source>
        <translation>Table: %1 positions stored, %2 found again, %3 refused; %4 percent of lookups find their position there.</translation>
    </message>
</context>
<context>
    <name>Statistics</name>
    <message>
        <source>Niveau %1</source>
        <translation>Depth %1</translation>
    </message>
    <message>
        <source>noeuds: %1</source>
        <translation>nodes: %1</translation>
    </message>
    <message>
        <source>Hits: %1</source>
        <translation>Hits: %1</translation>
    </message>
    <message>
        <source>Vitesse: %1 n/s</source>
        <translation>Speed: %1 n/s</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Jeu de Tavello</source>
        <translation>Tavello Game</translation>
    </message>
    <message>
        <source>New Tavello / Jeu de Tavello</source>
        <translation>New Tavello / Tavello Game</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Nouvelle partie</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Joueur / Machine</source>
        <translation>Player / Machine</translation>
    </message>
    <message>
        <source>Machine / Joueur</source>
        <translation>Machine / Player</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>1 sec (trop facile)</source>
        <translation>1 sec (too easy)</translation>
    </message>
    <message>
        <source>2 sec (facile)</source>
        <translation>2 sec (easy)</translation>
    </message>
    <message>
        <source>5 sec (moyen)</source>
        <translation>5 sec (medium)</translation>
    </message>
    <message>
        <source>10 sec (pas mal)</source>
        <translation>10 sec (not bad)</translation>
    </message>
    <message>
        <source>20 sec (serieux)</source>
        <translation>20 sec (serious)</translation>
    </message>
    <message>
        <source>30 sec (bon)</source>
        <translation>30 sec (good)</translation>
    </message>
    <message>
        <source>1 min (fou)</source>
        <translation>1 min (crazy)</translation>
    </message>
    <message>
        <source>Passer son tour</source>
        <translation>Pass your turn</translation>
    </message>
    <message>
        <source>Début de partie</source>
        <translation>Start of game</translation>
    </message>
    <message>
        <source>Reculer</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Avancer</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Fin de partie</source>
        <translation>End of game</translation>
    </message>
    <message>
        <source>À ma famille, pour les parties du dimanche soir.</source>
        <translation>To my family, for the Sunday evening games.</translation>
    </message>
    <message>
        <source> Tavello version %1 - l&apos;équipe Tavello, 2026</source>
        <translation> Tavello version %1 - the Tavello team, 2026</translation>
    </message>
    <message>
        <source>Meilleure variante :</source>
        <translation>Best line:</translation>
    </message>
    <message>
        <source>Rouge</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Jaune</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Joueur</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Coup impossible</source>
        <translation>Illegal move</translation>
    </message>
    <message>
        <source>Rouge : </source>
        <translation>Red: </translation>
    </message>
    <message>
        <source>Jaune : </source>
        <translation>Yellow: </translation>
    </message>
    <message>
        <source>Rouge gagne</source>
        <translation>Red wins</translation>
    </message>
    <message>
        <source>Jaune gagne</source>
        <translation>Yellow wins</translation>
    </message>
</context>
</TS>
