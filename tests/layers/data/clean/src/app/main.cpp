#include <QApplication>
#include <QtCore/QString>

#include "calendar/my_date.h"
#include "platform/encoding.h"
