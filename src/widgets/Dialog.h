#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QPushButton;

namespace ralivo {

class Prompt;

// Base of the edit windows. "&OK" is the default button, so Enter in a field saves, and
// Escape cancels. OK closes only when speichern() succeeded; after a refusal the first
// empty required field has the focus. Size and position are kept per window class and
// come back inside the visible screen.
class Dialog : public QDialog {
    Q_OBJECT
  public:
    // fensterName: the key of the kept geometry; the class name when empty.
    explicit Dialog(Prompt& prompt, QWidget* parent = nullptr, const QString& fensterName = {});

    void accept() override;
    void done(int r) override;
    void setVisible(bool visible) override;

    QPushButton* okKnopf() const { return m_ok; }
    QString fensterName() const;

    // A button that opens another window: never the default, so Enter never opens it.
    static void nebenKnopf(QPushButton* knopf);

  protected:
    // Saves what the window shows; false (the service has said why) keeps it open.
    virtual bool speichern() { return true; }
    // "&OK" (object name "ok") and "&Abbrechen" ("abbrechen") in a box of this window.
    QDialogButtonBox* okAbbrechen();
    // A required field, registered in the order the service checks them. leer tells
    // whether it is unfilled; by default an empty text of a line edit or combo box.
    void pflichtfeld(QWidget* feld, std::function<bool()> leer = {});
    // Tab moves through the fields in this order, then to OK and "&Abbrechen".
    void tabReihenfolge(std::initializer_list<QWidget*> felder);

    Prompt& m_prompt;

  private:
    void ersteLueckeFokussieren();

    struct Pflichtfeld {
        QWidget* feld;
        std::function<bool()> leer;
    };
    QString m_fensterName;
    QPushButton* m_ok = nullptr;
    QPushButton* m_abbrechen = nullptr;
    std::vector<Pflichtfeld> m_pflichtfelder;
};

} // namespace ralivo
