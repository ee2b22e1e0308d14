#pragma once
// Dates come in three text forms: the entry form "dd/mm/yyyy" typed behind the mask, the
// archive form "yyyymmdd" stored in records, and the compact form "ddmmyyyy" between them.

#include <QString>

// Both empty the text when it is the untouched mask or its day is 0; on a fault they beep,
// say so and return false.
bool ControllaData(QString& data); // any date from 1950 to 2050
bool ControllaDataAnno(QString& data); // a date of the working year

QString DataInArchivio(const QString& data); // entry form to archive form
QString DataDaArchivio(const QString& data); // archive form to compact form
QString DataConBarre(const QString& data); // compact form to entry form

// Gregorian calendar.
bool AnnoBisestile(int anno);
int GiorniDelMese(int mese, int anno);
