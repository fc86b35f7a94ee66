#pragma once

#include <QList>
#include <memory>

class AppointmentModel;
class TaskCategory;

// The shared record objects a store hands out, as lists.
using TaskList = QList<std::shared_ptr<TaskCategory>>;
using EntryList = QList<std::shared_ptr<AppointmentModel>>;
