#pragma once

class QLineEdit;
class QRegularExpression;

namespace ralivo {

// A field that takes only what its pattern allows while one types. A text set by the
// program that does not pass (a value stored before the check existed) is shown as it is
// and can be edited freely until it passes; the service refuses it on save.
void pruefeFeld(QLineEdit* feld, const QRegularExpression& muster);

// Digits only (Q-TTR and other ratings).
void zahlFeld(QLineEdit* feld);
// Amounts like "12,50".
void betragFeld(QLineEdit* feld);

} // namespace ralivo
