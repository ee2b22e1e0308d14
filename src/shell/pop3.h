#pragma once
// The spreadsheet menu pop3 of the main window, which the spreadsheet window shows on a right
// click in its grid. Its items act on the grid of the open spreadsheet window and its selection;
// with no such window they do nothing.

class QMenu;
class QPoint;
class QWidget;

// The menu with its items named pop3a ... pop3r and its separators pop3l1, pop3l2, pop3l3, pop3l5.
QMenu* CreaPop3(QWidget* parent);

// Shows the main window's pop3 at a point of the screen; returns once it has closed.
void MostraPop3(const QPoint& globale);

void pop3a_Click();
void pop3b_Click();
void pop3c_Click();
void pop3d_Click();
void pop3e_Click();
void pop3f_Click();
void pop3g_Click();
void pop3h_Click();
void pop3i_Click();
void pop3m_Click();
void pop3mmm_Click();
void pop3n_Click();
void pop3t_Click();
void pop3p_Click();
void pop3r_Click();
