#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// Shows an old base's tables as the import reads them, with the rows so far; "Прервать" stops it.
class TFormImportProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormImportProgress(const QString& oldPath, QWidget* parent = nullptr);

    void ShowTable(const QString& table, qint64 rows);
    QListWidget* Tables() const { return FTables; }
    QPushButton* StopButton() const { return FStop; }

Q_SIGNALS:
    void StopRequested();

protected:
    // Closing the window stops the import as the button does.
    void reject() override;

private:
    QListWidget* FTables;
    QPushButton* FStop;
};
