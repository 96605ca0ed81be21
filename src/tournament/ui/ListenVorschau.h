#pragma once

#include "widgets/Dialog.h"

#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QTableView;

namespace ralivo {

class ListenModell;

// A list of the registration tabs shown before it is saved as PDF: the rows the list
// service returns, "Anzahl: " + their number, and the list's "Sortierung" choices.
class ListenVorschau : public Dialog {
    Q_OBJECT
  public:
    struct Liste {
        QStringList kopf;
        std::vector<QStringList> zeilen;
    };
    // Reads the rows for the chosen sort (index into the choices; 0 without choices).
    using Leser = std::function<Liste(int sortierung)>;

    // gebdatumSpalten: columns shown only with "Geburtsdatum anzeigen" (none: no such box).
    ListenVorschau(Prompt& prompt, const QString& titel, const QStringList& sortierungen, Leser leser,
                   QWidget* parent = nullptr, std::vector<int> gebdatumSpalten = {});

    // Reads the rows; false after an error.
    bool lesen();
    // Saves the shown rows; the user picks the file, proposed under the export name.
    void pdfSpeichern();
    void setExportName(const QString& name) { m_exportName = name; }

    QTableView* liste() const { return m_liste; }
    QLabel* anzahl() const { return m_anzahl; }
    QButtonGroup* sortierung() const { return m_sortierung; }
    QCheckBox* gebdatum() const { return m_gebdatum; }
    // The rows as they would be saved: hidden birth-date columns left out.
    Liste sichtbar() const;

  private:
    Leser m_leser;
    QString m_exportName;
    std::vector<int> m_gebdatumSpalten;
    Liste m_daten;
    ListenModell* m_modell = nullptr;
    QTableView* m_liste = nullptr;
    QLabel* m_anzahl = nullptr;
    QButtonGroup* m_sortierung = nullptr;
    QCheckBox* m_gebdatum = nullptr;
};

} // namespace ralivo
