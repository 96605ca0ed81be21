#pragma once

#include "reports/Liste.h"
#include "reports/Seite.h"

#include <QDialog>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;

namespace ralivo {

class Prompt;

// The preview of every report: the pages at page width, no editing, printing, PDF and (for
// lists) RTF, zoom, navigation, page set-up and "Suchen". Tells its caller whether the document
// went to a printer or a file.
class BerichtVorschau : public QDialog {
    Q_OBJECT
  public:
    BerichtVorschau(Prompt& prompt, Dokument dokument, QWidget* parent = nullptr);
    // A list: also "RTF speichern".
    BerichtVorschau(Prompt& prompt, const Liste& liste, QWidget* parent = nullptr);
    ~BerichtVorschau() override;

    // Whether the document was printed or saved while the window was open.
    bool ausgegeben() const { return m_ausgegeben; }
    const Dokument& dokument() const { return m_dokument; }
    QPrintPreviewWidget* vorschau() const { return m_vorschau; }
    QLineEdit* suchtext() const { return m_suche; }
    QSpinBox* seitenFeld() const { return m_seite; }
    QAction* aktion(const QString& name) const;
    // The page shown (1-based).
    int aktuelleSeite() const;

    void suchen();
    void pdfSpeichern();
    void rtfSpeichern();
    void drucken();

  signals:
    void gedrucktOderGespeichert();

  private:
    void aufbauen();
    void malen(QPrinter* printer);
    void seiteZeigen(int seite);
    void merken();

    Prompt& m_prompt;
    Dokument m_dokument;
    std::optional<Liste> m_liste;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_vorschau = nullptr;
    QSpinBox* m_seite = nullptr;
    QLineEdit* m_suche = nullptr;
    bool m_ausgegeben = false;
};

} // namespace ralivo
