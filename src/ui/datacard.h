#pragma once

#include <QStringList>

class QFrame;
class QWidget;

// An information card of the Import/Export screen: a heading, bulleted lines
// and a note, styled by the theme as "DataCard".
QFrame* dataCard(const QString& heading, const QStringList& lines, const QString& note, QWidget* parent = nullptr);
