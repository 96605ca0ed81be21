#pragma once

#include <QWidget>

class QBarSet;
class QChart;
class QLabel;
class QListWidget;

namespace ralivo {

struct Kopfdaten;

// The header of the main window: name of the current tournament, its counts, the active
// workstations, the database and the chart of the matches by status.
class TurnierKopfAnsicht : public QWidget {
    Q_OBJECT
  public:
    explicit TurnierKopfAnsicht(QWidget* parent = nullptr);

    void setTurnierName(const QString& name);
    // The database as shown, in the label and as its tooltip.
    void setDatenbank(const QString& text);
    void setAnwender(const QStringList& zeilen);
    // Counts and chart.
    void zeigen(const Kopfdaten& k);

    // Value beside a caption: "Teilnehmer:", "Starts:", "Vereine:", "DB-Verzeichnis:".
    QString wert(const QString& caption) const;
    QChart* chart() const { return m_chart; }

  private:
    QLabel* m_turnierName = nullptr;
    QLabel* m_teilnehmer = nullptr;
    QLabel* m_starts = nullptr;
    QLabel* m_vereine = nullptr;
    QLabel* m_datenbank = nullptr;
    QListWidget* m_anwender = nullptr;
    QChart* m_chart = nullptr;
    QBarSet* m_serien[4] = {};
};

} // namespace ralivo
