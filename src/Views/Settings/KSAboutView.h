#pragma once

#include <QWidget>

#include <functional>

class AboutPageModel;
class QPushButton;

// The settings window's About page: the running version with "Check for update" while a newer one exists,
// the contact line that opens the feedback form, and the privacy and terms links. Asks for the newest
// version each time it is shown.
class KSAboutView : public QWidget
{
    Q_OBJECT
public:
    // `downloadPage`, `privacy`, `terms`: the pages the buttons open through `openUrl` (the program's web-page
    // opener); `supportEmail` the contact line's.
    KSAboutView(AboutPageModel &model, QUrl downloadPage, QUrl privacy, QUrl terms, QString supportEmail,
                std::function<void(const QUrl &)> openUrl, QWidget *parent = nullptr);

    QPushButton *updateButton() const { return m_update; }
    QPushButton *contactButton() const { return m_contact; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AboutPageModel &m_model;
    QPushButton *m_update;
    QPushButton *m_contact;
};
