<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr_FR">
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
</TS>
