#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The About window; at start-up the same window serves as the splash with a progress bar.
class TFormAboutZARO : public QDialog {
    Q_OBJECT
public:
    // databaseText follows "База данных: " in About mode.
    explicit TFormAboutZARO(const QString& databaseText, QWidget* parent = nullptr);

    // Splash mode: no OK button, links or base label; "Loading ....", the bar and a status line.
    void SetProgressMode(int maximum);
    void SetProgress(int position, const QString& status);

    QLabel* LabelStatus() const { return FStatus; }
    QProgressBar* ProgressBar() const { return FProgress; }
    QLabel* LabelDatabase() const { return FDatabase; }
    QLabel* LinkContact() const { return FContact; }
    QLabel* LinkSite() const { return FSite; }
    QPushButton* ButtonOk() const { return FOk; }

    // Opens a clicked address (the site, or mail to the author); the desktop's handler unless replaced.
    std::function<bool(const QUrl&)> OpenLink;

    static QString ContactAddress() { return QStringLiteral("zaro@zaro-organizer.ru"); }
    static QString SiteAddress() { return QStringLiteral("https://zaro-organizer.ru"); }

private:
    QLabel* AddLink(const QString& caption, const QString& url, const QString& text);

    QLabel* FLoading;
    QLabel* FStatus;
    QProgressBar* FProgress;
    QLabel* FDatabase;
    QLabel* FContact;
    QLabel* FSite;
    QPushButton* FOk;
    QList<QWidget*> FAboutOnly;
};
