#pragma once

void registerAssessments();
