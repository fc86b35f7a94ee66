#pragma once

#include "model/messagesink.h"
#include "page.h"

// An operation's messages in the page's snack bar, dropped once the page is
// no longer shown.
class PageMessages : public MessageSink {
public:
    explicit PageMessages(Page& page) : m_page(page) {}
    void showMessage(const QString& text) override {
        if (m_page.isVisible()) m_page.showSnackBar(text);
    }

private:
    Page& m_page;
};
