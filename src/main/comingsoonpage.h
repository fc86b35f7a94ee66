#pragma once

#include "ui/page.h"

// Stands in for a feature screen that is not in this build yet: its title, a
// short note and a way back.
class ComingSoonPage : public Page {
    Q_OBJECT
public:
    explicit ComingSoonPage(const QString& title, QWidget* parent = nullptr);
};
