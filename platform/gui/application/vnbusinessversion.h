#pragma once

// The edition is a business edition (for business owners): its edition code
// (start parameter "progid") contains "BUSINESS", e.g. "HQ_BUSINESS".
bool vn_isBusinessversion();
