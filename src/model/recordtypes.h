#pragma once

class TypeRegistry;

// Registers the four record types in their fixed order and numbers:
// SubTaskItem 10, ActivityTag 11, TaskCategory 12, AppointmentModel 1.
void registerRecordTypes(TypeRegistry& registry);
