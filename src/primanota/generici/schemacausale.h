#pragma once
// What the two windows of the automated causals share (the schema editor and the entry through a
// schema): the read of a stored schema, the fixed-width boxes, the head of the rows' grid and the
// window's layout with its buttons.

#include "archivio/errori.h"

#include <QString>
#include <initializer_list>

struct RecAx;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace generici {

// The schema stored under `causale` read into `schema`, with ax opened and closed around the
// read; the read's code in gEsitoArchivio. A read that fails is reported at `posizione`: a schema
// that could not be read is not one that is not there.
EsitoChiave LeggiSchema(const QString& causale, int posizione, RecAx& schema);

// A box in "Courier New" taking `lunghezza` characters, exactly as wide as its text.
void CampoSchema(QLineEdit* campo, int lunghezza);

// The rows' grid with its first two column headings, the account's and the additional
// description's; the rows go from grid row 1.
QGridLayout* GrigliaSchema(QLabel* conto, QLabel* agg);

// The window's layout: the header, the grid and the buttons at the right, which follow `prima` in
// the tab order.
void ImpaginaSchema(QWidget* finestra, QLayout* testata, QLayout* griglia, QWidget* prima,
    std::initializer_list<QPushButton*> pulsanti);

} // namespace generici
