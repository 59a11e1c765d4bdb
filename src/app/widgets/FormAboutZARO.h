#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The About window; at start-up the same window serves as the splash with a progress bar.
class TFormAboutZARO : public QDialog {
    Q_OBJECT
public:
    // databaseName is shown in About mode ("База данных: ").
    explicit TFormAboutZARO(const QString& databaseName, QWidget* parent = nullptr);

    // Splash mode: no OK button, links or base label; "Loading ....", the bar and a status line.
    void SetProgressMode(int maximum);
    void SetProgress(int position, const QString& status);

    QLabel* LabelStatus() const { return FStatus; }
    QProgressBar* ProgressBar() const { return FProgress; }

    static QString ContactAddress() { return QStringLiteral("zaro@zaro-organizer.ru"); }
    static QString SiteAddress() { return QStringLiteral("https://zaro-organizer.ru"); }

private:
    QLabel* FLoading;
    QLabel* FStatus;
    QProgressBar* FProgress;
    QList<QWidget*> FAboutOnly;
};
