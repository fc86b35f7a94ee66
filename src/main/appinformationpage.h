#pragma once

#include "ui/page.h"

class AutostartEntry;
class QPushButton;
class ToggleSwitch;
class UrlOpener;

// "App Information": what the app is for, a button to its web page, the
// version and the author credit; with an autostart entry, an "Open at login"
// switch that writes or removes it.
class AppInformationPage : public Page {
    Q_OBJECT
public:
    AppInformationPage(UrlOpener& urlOpener, QString versionText, QString webAddress,
                       AutostartEntry* autostart = nullptr, QWidget* parent = nullptr);

    QPushButton* websiteButton() const { return m_websiteButton; }
    // Null without an autostart entry.
    ToggleSwitch* openAtLoginSwitch() const { return m_openAtLogin; }
    const QString& webAddress() const { return m_webAddress; }

    static const QString Description;
    static const QString Credit;

private:
    // Opens the web page; fails with "Could not launch {address}".
    void launchAppInfoPage();
    friend class TestAppInformationPage;

    UrlOpener& m_urlOpener;
    QString m_versionText;
    QString m_webAddress;
    QPushButton* m_websiteButton = nullptr;
    ToggleSwitch* m_openAtLogin = nullptr;
};
