#pragma once
// Warnings given when a registration falls in a period already printed in final form. They only
// warn: the caller goes on whatever they show.

#include <QString>

// Registration date (entry form) against the date up to which the journal was printed.
void ControllaGiornale(const QString& data);
// Registration date (entry form) against the month up to which the purchase register in use
// (gChiaveProtocollo) was printed.
void ControllaRegistroAcquisti(const QString& data);
