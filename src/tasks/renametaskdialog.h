#pragma once

#include "ui/textpromptdialog.h"

#include <QColor>

class ColorSwatch;

// "Rename Task Category": the name field plus a colour swatch that opens the
// colour picker. Confirming hands over the text and the swatch colour.
class RenameTaskDialog : public TextPromptDialog {
    Q_OBJECT
public:
    RenameTaskDialog(const QString& name, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // What a colour coming back from the picker does.
    void setColor(const QColor& color);
    ColorSwatch* swatch() const { return m_swatch; }
    // Opens the colour picker over this dialog (non-blocking).
    void openColorPicker();

signals:
    void confirmedWithColor(const QString& text, const QColor& color);

private:
    QColor m_color;
    ColorSwatch* m_swatch;
};
