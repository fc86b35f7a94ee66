#pragma once

#include <QPushButton>

// A large menu button: an insights icon, a title and below it a description
// of at most two lines, cut with an ellipsis. Its size follows the window
// width: 98 high with 20 pt / 14 pt text from 900 on, 82 with 17 pt / 13 pt
// below.
class VizMenuButton : public QPushButton {
    Q_OBJECT
public:
    VizMenuButton(const QString& title, const QString& description, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString description() const { return m_description; }
    void applyWindowWidth(int windowWidth);
    int titlePointSize() const { return m_titleFont.pointSize(); }
    int descriptionPointSize() const { return m_descriptionFont.pointSize(); }

    static int heightFor(int windowWidth) { return windowWidth >= 900 ? 98 : 82; }

    // The first lines of text that fit width, the last of them cut with an
    // ellipsis when more text follows.
    static QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_title;
    QString m_description;
    QFont m_titleFont;
    QFont m_descriptionFont;
};
