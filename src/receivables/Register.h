#pragma once

void registerReceivables();
